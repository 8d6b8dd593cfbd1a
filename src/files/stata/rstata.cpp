// rstata: a Stata file becomes the data matrix, or a text file with df=.

#include <cmath>
#include <limits>

#include "base/constants.h"
#include "base/memory.h"
#include "base/scanner.h"
#include "data/definition.h"
#include "data/new_variables.h"
#include "expr/compiler.h"
#include "expr/evaluator.h"
#include "files/commands.h"
#include "files/stata/print_formats.h"
#include "files/stata/reader.h"
#include "store/cases.h"
#include "store/data_access.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using stata::Dictionary;
using stata::FileVariable;

/// A name that commands can use: characters that no name holds become '_', a lower-case first letter is
/// raised, and '_' goes before any other first character that cannot begin a name.
std::string variable_name(std::string_view file_name, bool upper_case) {
  std::string name;
  for (const char c : file_name) name += upper_case && is_lower(c) ? c - 'a' + 'A' : get_vnchar(c);
  if (!name.empty() && is_lower(name[0])) name[0] = name[0] - 'a' + 'A';
  if (name.empty() || !check_vname(name[0])) name.insert(0, 1, '_');
  return name.substr(0, max_name_length);
}

bool fits(double value, double lo, double hi) {
  return value >= lo && value <= hi && value == std::trunc(value);
}

/// The storage code of a type, wide enough for the code of missing values too.
StorageCode storage_for(const FileVariable& entry, double msys) {
  if (entry.is_string()) return string_storage(entry.string_width());
  const bool msys_is_float = static_cast<double>(static_cast<float>(msys)) == msys;
  switch (entry.type) {
    case stata::byte_type:
      if (fits(msys, -128, 127)) return StorageCode::int8;
      [[fallthrough]];
    case stata::int_type:
      if (fits(msys, -32768, 32767)) return StorageCode::int16;
      [[fallthrough]];
    case stata::long_type:
      return fits(msys, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())
                 ? StorageCode::int32
                 : StorageCode::float64;
    case stata::float_type: return msys_is_float ? StorageCode::float32 : StorageCode::float64;
    default: return StorageCode::float64;
  }
}

std::string in_brackets(std::string label) {
  for (char& c : label) {
    if (c == '(') c = '[';
    if (c == ')') c = ']';
  }
  return label;
}

std::string definition_text(const FileVariable& entry, const ParameterStore& pm) {
  const stata::FileFormat format = entry.is_string() ? stata::FileFormat{} : stata::read_format(entry.format);
  std::string text =
      formatted("%s<%d>[%d.%d]", variable_name(entry.name, pm.PMN == 2),
                static_cast<int>(storage_for(entry, pm.PMMSYS)), format.width, format.decimals);
  if (!entry.label.empty()) text += "(" + in_brackets(entry.label.substr(0, max_label_length)) + ")";
  if (entry.is_string()) return text + formatted("=stata(%d)", entry.string_width());
  return text + formatted("=stata(%c)", static_cast<char>(entry.type));
}

/// What one pass over the records has found.
struct DataPass {
  Index read = 0;  ///< records read
  Index kept = 0;  ///< records that vsel= let through
  std::int64_t missing = 0;
};

/// The text of a string value as it is stored: padded with blanks to the width.
std::string padded(std::string_view text, int width) {
  std::string value(text);
  value.resize(std::max<std::size_t>(width, text.size()), ' ');
  return value;
}

class StataImport {
 public:
  StataImport(const ParameterStore& pm, InputFile& file, Dictionary dictionary, VariableList variables)
      : pm_(pm),
        file_(file),
        dictionary_(std::move(dictionary)),
        decoder_(dictionary_),
        variables_(std::move(variables)),
        ranges_(variables_.size()) {}

  Status compile_vsel();
  Status to_data_matrix(NewVariables& created);
  Status to_text_file();

 private:
  /// Reads up to `limit` records and hands each to `take`, which says whether it was kept.
  template <class Take>
  std::optional<DataPass> pass(Index limit, Take take);

  /// The numeric value of variable j with the code for missing values; counts those.
  double value(std::span<const char> record, Index j, std::int64_t& missing) const {
    const stata::Number number = decoder_.number(record, j);
    if (!number.missing) return number.value;
    ++missing;
    return pm_.PMMSYS;
  }

  void choose_formats();
  void report(const DataPass& done) const;
  Index case_limit() const;

  const ParameterStore& pm_;
  InputFile& file_;
  Dictionary dictionary_;
  stata::RecordDecoder decoder_;
  VariableList variables_;
  std::vector<ValueRange> ranges_;
  std::optional<Evaluator> vsel_;
};

Status StataImport::compile_vsel() {
  if (!pm_.vsel) return Status::ok;
  if (pm_.PMF1d) {
    printf1("Warning: vsel option will be ignored.\n");
    return Status::ok;
  }
  ParseResult parsed = v_parse(*pm_.vsel);
  if (!parsed.ok()) {
    printf1("Syntax error (%d) in vsel expression.\n", parsed.number());
    parsed.explain();
    return Status::failed;
  }
  vsel_.emplace(std::move(parsed.code));
  return Status::ok;
}

/// The cases that the header promises and noc= allows, but no more than the file can hold.
Index StataImport::case_limit() const {
  Index limit = dictionary_.cases;
  if (pm_.PMNOCFlg) limit = std::min<Index>(limit, std::max(pm_.PMNOC, 0));
  if (const auto size = file_.size())
    limit = std::min<Index>(limit, (*size - file_.tell()) / dictionary_.record_length);
  return limit;
}

template <class Take>
std::optional<DataPass> StataImport::pass(Index limit, Take take) {
  DataPass done;
  const Index length = dictionary_.record_length;
  while (done.read < limit) {
    const std::string_view bytes = file_.read(length);
    if (bytes.empty()) break;
    if (std::ssize(bytes) < length) {
      printf1("Warning: break with reading %d instead of %d bytes.\n", bytes.size(), length);
      break;
    }
    ++done.read;
    count_progress(done.read, Progress::reading);
    std::int64_t missing = 0;
    const std::optional<bool> kept = take(std::span(bytes.data(), bytes.size()), done.kept, missing);
    if (!kept) return std::nullopt;
    if (*kept) {
      ++done.kept;
      done.missing += missing;
    }
  }
  if (file_.failed()) return fail(Message::unreadable_input_file);
  prn_message(done.read, true, Progress::reading);
  return done;
}

void StataImport::choose_formats() {
  const std::optional<NumberFormat> chosen =
      pm_.PMFmt.given ? std::optional<NumberFormat>(pm_.PMFmt) : std::nullopt;
  for (Index j = 0; j < std::ssize(variables_); ++j) {
    const FileVariable& entry = dictionary_.variables[j];
    if (entry.is_string()) continue;
    const stata::FileFormat format = stata::read_format(entry.format);
    Variable& target = modify_variable(variables_[j]);
    target.VPFmt =
        format.kind == 'g' ? format_for_range(ranges_[j], chosen) : widened_to_fit(target.VPFmt, ranges_[j]);
  }
  newline();
  prn_var(variables_);
  newline();
}

void StataImport::report(const DataPass& done) const {
  printf1("Read %d records. ", done.read);
  if (vsel_) printf1("Selected: %d.", done.kept);
  newline();
}

Status StataImport::to_data_matrix(NewVariables& created) {
  const Index limit = case_limit();
  printf1("Reading data to create internal data matrix.\n");
  printf1("Maximum number of cases: %d\n", limit);
  printf1("Record length: %d\n", dictionary_.record_length);
  const std::int64_t memory_before = memory_account().MemReq;
  if (!created.allocate(limit)) {
    return fail("Error: insufficient memory for data matrix (%d cases).\n", limit);
  }
  printf1("Allocated %d bytes for data matrix.\n\n", memory_account().MemReq - memory_before);
  if (shows_progress()) printfe("Reading: %s\n", file_.name());

  std::vector<double> numbers(variables_.size());
  const auto store = [&](std::span<const char> record, Index row,
                         std::int64_t& missing) -> std::optional<bool> {
    for (Index j = 0; j < std::ssize(variables_); ++j) {
      if (dictionary_.variables[j].is_string()) {
        put_str(decoder_.text(record, j), variables_[j], row);
      } else {
        numbers[j] = value(record, j, missing);
        put_data(numbers[j], variables_[j], row);
      }
    }
    if (vsel_) {
      const EvalResult result = vsel_->v_eval1(row);
      if (failed(result.error)) {
        printf1("Can't evaluate vsel expression in record %d.\n", row + 1);
        prn_emsg2(result.error);
        return std::nullopt;
      }
      if (std::abs(result.value) < EPSI2) return false;
    }
    for (Index j = 0; j < std::ssize(variables_); ++j) {
      if (!dictionary_.variables[j].is_string()) ranges_[j].add(numbers[j]);
    }
    return true;
  };
  const std::optional<DataPass> done = pass(limit, store);
  if (!done) return Status::failed;
  report(*done);
  if (done->kept == 0) return fail("Error: no data matrix created.\n");

  // The columns were filled as their storage codes demand; only their print formats wait for the values.
  choose_formats();
  created.create_data_matrix(static_cast<int>(done->kept));
  printf1("Created a data matrix with %d variables and %d cases.\n", variables_.size(), done->kept);
  if (done->kept < dictionary_.cases) printf1("Warning: file contains more than %d records.\n", done->kept);
  printf1("Number of system missing values (substituted by %lg): %d\n", pm_.PMMSYS, done->missing);
  return Status::ok;
}

Status StataImport::to_text_file() {
  OutputFile& out = *pm_.PMF1d;
  printf1("Data will be directly written to output file: %s\n", out.name());
  const Index limit = case_limit();
  const std::int64_t data_start = file_.tell();
  if (shows_progress()) printfe("Reading: %s\n", file_.name());

  // The print formats come from the values, so a first pass looks at them all.
  const auto look = [&](std::span<const char> record, Index, std::int64_t& missing) -> std::optional<bool> {
    for (Index j = 0; j < std::ssize(variables_); ++j) {
      if (!dictionary_.variables[j].is_string()) ranges_[j].add(value(record, j, missing));
    }
    return true;
  };
  if (!pass(limit, look)) return Status::failed;
  choose_formats();
  if (!file_.seek(data_start)) return fail(Message::unreadable_input_file);

  std::string line;
  const auto write = [&](std::span<const char> record, Index, std::int64_t& missing) -> std::optional<bool> {
    line.clear();
    for (Index j = 0; j < std::ssize(variables_); ++j) {
      const FileVariable& entry = dictionary_.variables[j];
      if (entry.is_string()) {
        line += padded(decoder_.text(record, j), entry.string_width());
        line += ' ';
      } else {
        variable(variables_[j]).VPFmt.append(line, value(record, j, missing));
      }
    }
    line += '\n';
    out.write(line);
    return true;
  };
  const std::optional<DataPass> done = pass(limit, write);
  if (!done) return Status::failed;
  report(*done);
  if (failed(out.check())) return Status::failed;
  printf1("%d records written to: %s\n", done->kept, out.name());
  if (done->kept == 0) return Status::failed;
  if (done->kept < dictionary_.cases) printf1("Warning: file contains more than %d records.\n", done->kept);
  printf1("Number of system missing values (substituted by %lg): %d\n", pm_.PMMSYS, done->missing);
  return Status::ok;
}

}  // namespace

Status rd_stata(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm) return Status::failed;
  InputFile& file = *pm->PMFdInput;
  printf1("Reading Stata file: %s\n", file.name());
  if (data_matrix.DMDef) return fail("Error: a data matrix already exists.\n");
  if (pm->PMNOCFlg) printf1("Maximum number of cases: %d\n", pm->PMNOC);
  if (pm->vsel && !pm->PMF1d) printf1("Record selection (vsel): %s\n", *pm->vsel);

  std::optional<Dictionary> dictionary =
      stata::read_dictionary(file, variable_table.MaxNV - variable_table.NVAR());
  if (!dictionary) return Status::failed;

  NewVariables created;  // deletes the variables again after a failure, and always with df=
  set_label_width(0);
  for (const FileVariable& entry : dictionary->variables) {
    if (failed(save_var(definition_text(entry, *pm)))) {
      return fail("\nError: can't save variable definitions.\n");
    }
  }
  StataImport import(*pm, file, std::move(*dictionary), created.list());
  if (failed(import.compile_vsel())) return Status::failed;
  return pm->PMF1d ? import.to_text_file() : import.to_data_matrix(created);
}

}  // namespace zub
