// Matrices from lists of numbers, from files and from the data matrix, and the data matrix from a matrix.

#include "base/conversion.h"
#include "base/files.h"
#include "data/definition.h"
#include "data/input/fields.h"
#include "data/new_variables.h"
#include "matrix/handlers.h"
#include "store/data_access.h"
#include "store/matrices.h"
#include "store/variable_list.h"

namespace zub::matrix {
namespace {

constexpr char end_of_file_mark = 26;  // Ctrl-Z

bool has_data() { return data_matrix.DMDef && data_matrix.NOC > 0 && variable_table.NVAR() > 0; }

Failure unreadable_entry(Index row, Index col) {
  return mat_err("Error: can't read entry (%d,%d).\n", row + 1, col + 1);
}

/// The field that comes next.
std::string_view next_field(Scanner& scan) {
  static const Separators separators;
  scan.skip_b();
  return separators.skip_dval(scan);
}

/// The field that comes next, if all of it is a number.
std::optional<double> read_entry(Scanner& scan) { return whole_field_as_number(next_field(scan)); }

/// A text file with one row of a matrix to a record.
class MatrixFile {
 public:
  /// Nothing, after a message, when the file cannot be opened.
  static std::optional<MatrixFile> open(std::string_view name) {
    std::unique_ptr<InputFile> file = InputFile::open(name);
    if (!file) return mat_err("Error: can't open data file: %s\n", name);
    return MatrixFile(std::move(file));
  }

  /// Goes on to the next data record, and reads it up to the first field that is no number. False at the end.
  bool next() {
    while (const std::optional<std::string_view> line = file_->read_line()) {
      if (line->starts_with(end_of_file_mark)) break;
      if (!check_drec(*line)) continue;
      read_numbers(line->substr(0, line->find_last_not_of('\r') + 1));
      return true;
    }
    return false;
  }

  std::span<const double> numbers() const { return numbers_; }

  /// Copies as many of the numbers into `row` as it has room for. False when they do not fill it.
  bool fill(std::span<double> row) const {
    std::copy_n(numbers_.begin(), std::min(row.size(), numbers_.size()), row.begin());
    return numbers_.size() >= row.size();
  }

  /// Whether a read error ended the records.
  bool broken() const { return file_->failed(); }

 private:
  explicit MatrixFile(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}

  void read_numbers(std::string_view record) {
    numbers_.clear();
    for (Scanner scan(record);;) {
      separators_.skip_sep(scan);
      const std::optional<double> value = read_entry(scan);
      if (!value) return;
      numbers_.push_back(*value);
    }
  }

  std::unique_ptr<InputFile> file_;
  Separators separators_;
  Array<double> numbers_;
};

Status fill_from_file(Matrix& a, std::string_view name) {
  std::optional<MatrixFile> file = MatrixFile::open(name);
  if (!file) return Status::failed;
  Index i = 0;
  for (; i < a.rows() && file->next(); ++i) {
    if (!file->fill(a.row(i))) return unreadable_entry(i, std::ssize(file->numbers()));
  }
  if (file->broken()) return unreadable_entry(i, 0);
  if (i < a.rows()) printf1("Warning: %s contains only %d data records.\n", name, i);
  return Status::ok;
}

struct Position {
  Index row;
  Index col;
};

struct FileContents {
  Matrix values;                  ///< zeros from the fault on
  std::optional<Position> fault;  ///< the first entry that could not be read
};

/// The current record and all later ones. One pass is enough, so the file may be a pipe.
FileContents read_to_end(MatrixFile& file, Index cols) {
  std::optional<Position> fault;
  Array<double> values;
  Index rows = 0;
  do {
    values.resize(values.size() + cols);
    if (!fault && !file.fill(std::span(values).last(cols))) fault = {rows, std::ssize(file.numbers())};
    ++rows;
  } while (file.next());
  if (!fault && file.broken()) fault = {rows, 0};
  values.shrink_to_fit();
  return {Matrix(rows, cols, std::move(values)), fault};
}

/// The part of mdef before the right-hand side.
struct Heading {
  std::string_view name;
  std::optional<Size> size;
};

/// The numbers of a list of values, up to the first entry that is not one or the last that is wanted.
struct ValueList {
  enum class End { complete, no_comma, unreadable, out_of_range };

  Array<double> values;
  End end = End::complete;
  bool has_more = false;  ///< text follows the last entry that was wanted
};

ValueList read_value_list(Scanner scan, Index wanted) {
  using enum ValueList::End;
  ValueList list;
  for (Index k = 0; k < wanted; ++k) {
    if (k > 0 && !scan.accept(',')) {
      list.end = no_comma;
      return list;
    }
    const std::string_view field = next_field(scan);
    const std::optional<double> value = whole_field_as_number(field);
    if (!value) {
      list.end = is_number_out_of_range(field) ? out_of_range : unreadable;
      return list;
    }
    list.values.push_back(*value);
  }
  list.has_more = !scan.at_end();
  return list;
}

/// The matrix of a list of values, row by row. A number too large for a double leaves no matrix behind; after
/// any other fault, the matrix keeps what was read before it.
Status define_from_list(Call& call, const Heading& heading, Scanner scan) {
  using enum ValueList::End;
  const Size size = *heading.size;
  const ValueList list = read_value_list(scan, size.rows * size.cols);
  const Index fault = std::ssize(list.values);
  const Index row = fault / size.cols;
  const Index col = fault % size.cols;
  if (list.end == out_of_range)
    return mat_err("Error: number out of range in entry (%d,%d).\n", row + 1, col + 1);

  Matrix* a = call.create(heading.name, size);
  if (!a) return Status::failed;
  std::ranges::copy(list.values, a->values().begin());
  if (list.end == no_comma) return mat_err("Syntax error in entry (%d,%d).\n", row + 1, col + 1);
  if (list.end == unreadable) return unreadable_entry(row, col);
  if (list.has_more) printf1("Warning: data list contains more than %d entries.\n", a->size());
  return Status::ok;
}

/// Whether the right-hand side of mdef lists numbers rather than names a file, such as 2020.dat.
bool is_value_list(std::string_view text) {
  Scanner scan(text);
  return scan.unbounded_real() && (scan.at_end() || text.find(',') != std::string_view::npos);
}

std::optional<Heading> read_heading(Scanner& scan) {
  Heading heading{scan.name()};
  if (!mat_ncheck(heading.name)) return mat_err(MatrixError::syntax);
  if (scan.accept(',')) {
    const int rows = scan.integer().value_or(0);
    const int cols = scan.accept(',') ? scan.integer().value_or(0) : 0;
    if (rows < 1 || cols < 1) return mat_err(MatrixError::syntax);
    heading.size = {rows, cols};
  }
  if (!scan.accept(')')) return mat_err(MatrixError::syntax);
  if (!heading.size && !has_data()) return mat_err("Error: no data matrix.\n");
  return heading;
}

/// As much of the listed variables as fits; what they leave stays 0.
Status define_from_variables(Call& call, const Heading& heading, const VariableList& list) {
  Matrix* a = call.create(heading.name, heading.size.value_or(Size{data_matrix.NOC, std::ssize(list)}));
  if (!a) return Status::failed;
  const Index rows = std::min<Index>(a->rows(), data_matrix.NOC);
  const Index cols = std::min(a->cols(), std::ssize(list));
  for (Index i = 0; i < rows; ++i) {
    for (Index j = 0; j < cols; ++j) (*a)(i, j) = get_data(list[j], i);
  }
  return Status::ok;
}

Status define_from_variable_list(Call& call, const Heading& heading) {
  const std::optional<ParsedList> list = get_nvia(call.scan());
  if (!list) return Status::failed;
  if (list->plain.empty() || !call.scan().at_end()) return mat_err(MatrixError::syntax);
  if (contains_type(list->plain, VariableType::episode)) p_warn(Warning::episode_variables_in_list);
  return define_from_variables(call, heading, list->plain);
}

/// Defines the variables that mnvar makes of the columns of `a`: its name, followed by their numbers.
Status define_columns_as_variables(const MatrixOperand& a) {
  if (get_vnlen(a.MXName) != a.MXName.size()) return Status::failed;
  for (Index k = 1; k <= a.cols(); ++k) {
    const std::string name = a.MXName + std::to_string(k);
    if (failed(save_var(name + "<8>[12.4]=M:" + name))) return Status::failed;
  }
  return Status::ok;
}

}  // namespace

Status mdef(Call& call) {
  Scanner& scan = call.scan();
  const std::optional<Heading> heading = read_heading(scan);
  if (!heading) return Status::failed;
  if (!scan.accept('=')) return define_from_variables(call, *heading, variable_table.order);
  if (has_data() && check_vname(scan.peek())) return define_from_variable_list(call, *heading);
  if (scan.at_end()) return mat_err(MatrixError::syntax);
  const bool is_list = is_value_list(scan.rest());
  if (!heading->size) {
    // A file that cannot be opened is said so first: it is the fault that the user sees.
    if (!is_list && !MatrixFile::open(scan.rest())) return Status::failed;
    return mat_err(MatrixError::dimensions);
  }

  if (is_list) return define_from_list(call, *heading, scan);
  Matrix* a = call.create(heading->name, *heading->size);
  if (!a) return Status::failed;
  return fill_from_file(*a, scan.rest());
}

Status mdeff(Call& call) {
  Scanner& scan = call.scan();
  const std::optional<std::string_view> name = require_mname(scan);
  if (!name) return Status::failed;
  if (!scan.accept(")=") || scan.at_end()) return mat_err(MatrixError::syntax);
  std::optional<MatrixFile> file = MatrixFile::open(scan.rest());
  if (!file) return Status::failed;

  const Index cols = file->next() ? std::ssize(file->numbers()) : 0;
  if (cols == 0) return mat_err("Error: file %s does not contain readable data.\n", scan.rest());
  FileContents contents = read_to_end(*file, cols);
  if (!call.create(*name, std::move(contents.values))) return Status::failed;
  if (contents.fault) return unreadable_entry(contents.fault->row, contents.fault->col);
  return Status::ok;
}

Status m_mdefb(Call& call) {
  if (!has_data() || data_blocks.BNOC < 1) return mat_err(MatrixError::need_block_mode);
  const std::optional<std::string_view> name = get_mname(call.scan());
  if (!name || !call.scan().accept(',')) return mat_err(MatrixError::syntax);
  const auto number = call.scalars(1);
  if (!number || failed(m_check2(call.scan()))) return Status::failed;
  const int block = saturated_int(number->front());
  if (block < 1 || block > data_blocks.BNOC) return block_out_of_range(data_blocks.BNOC);

  Order cases;
  for (int i = 0; i < data_matrix.NOC; ++i) {
    if (data_blocks.DBlckPtr[data_matrix.row_of(i)] == block - 1) cases.push_back(i);
  }
  return call.create(*name, get_rows(variable_table.order, cases)) ? Status::ok : Status::failed;
}

Status m_nvar(Call& call) {
  if (data_matrix.DMDef) return mat_err("Error: a data matrix already exists.\n");
  const std::optional<MatrixOperand> a = call.operand();
  if (!a || failed(m_check2(call.scan(), false))) return Status::failed;
  if (a->cols() > variable_table.MaxNV) {
    return mat_err("Error: %d variables exceeds current maximum.\n", a->cols());
  }

  NewVariables variables;
  if (failed(define_columns_as_variables(*a))) return mat_err("Error: can't save variable definitions.\n");
  set_label_width(0);
  const std::optional<int> rows = checked_int(static_cast<double>(a->rows()));
  if (!rows || !variables.allocate(*rows)) return fail(Message::insufficient_memory);
  const VariableList list = variables.list();
  for (Index j = 0; j < a->cols(); ++j) write_column(list[j], 0, a->MX.column(j));
  variables.create_data_matrix(*rows);
  printf2("Created data matrix with %d variables and %d cases.\n", variable_table.NVAR(), data_matrix.NOCDM);
  return Status::ok;
}

}  // namespace zub::matrix
