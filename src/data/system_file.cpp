/*
 * Writes and reads the system file by one layout: write_header and the column loop of
 * write_system_file put out what read_counts, read_variable_line, read_type_line and read_columns
 * take back in the same order. Position alone ties a text line, a code line and a column to one
 * variable, so a change on one side needs its match on the other. The text part is split at line
 * ends and spaces, which the writer replaces where they would break a field. Reading adds the
 * variables before their columns are known and creates the data matrix only after the last column
 * has come in.
 */
#include "data/system_file.h"

#include <algorithm>

#include "base/constants.h"
#include "base/files.h"
#include "base/messages.h"
#include "base/scanner.h"
#include "data/definition.h"
#include "data/new_variables.h"
#include "store/cases.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

constexpr std::string_view signature = "ZUB System File";

// A constant takes one double however many rows there are; for other types the length follows from
// the storage code and the rows.
Index column_length(const Variable& entry, Index rows) {
  return entry.VTyp == VariableType::constant ? Index{sizeof(double)} : get_slen(entry.VSLen, rows);
}

std::string on_one_line(std::string text) {
  const auto ends_line = [](char c) { return c == '\n' || c == '\r'; };
  std::replace_if(text.begin(), text.end(), ends_line, ' ');
  return text;
}

// The reader ends a name and a definition at the first space, so a definition such as a + b is
// stored, and comes back, as a_+_b.
std::string as_one_word(const std::string& text) {
  std::string word = on_one_line(text);
  std::replace(word.begin(), word.end(), ' ', '_');
  return word;
}

void write_header(Writer& out, const VariableList& variables) {
  out.print("%s (%3.1lf). ", signature, VERSION);
  prn_time(out);
  out.print("%d %d\n", data_matrix.NOCDM, variables.size());
  for (const VariableId id : variables) {
    const Variable& entry = variable(id);
    out.print("%s %s ", as_one_word(entry.VName), as_one_word(entry.VDef));
    // Without a label the line ends after the space that follows the definition. The reader
    // insists on that space, so it is written in either case.
    if (!entry.VLabel.empty()) out.print("%s ", on_one_line(entry.VLabel));
    out.newline();
  }
  for (const VariableId id : variables) {
    const Variable& entry = variable(id);
    out.print("%d %d %d %d\n", static_cast<int>(entry.VTyp), static_cast<int>(entry.VSLen),
              entry.VPFmt.signed_width(), entry.VPFmt.decimals);
  }
}

/// What can be wrong with a system file, numbered as the message shows it.
enum class Damage {
  no_identification = 1,
  no_counts,
  bad_counts,
  no_variable_line,
  bad_name,
  bad_definition,
  no_type_line,
  bad_type_line,
  bad_type,
  short_column,
};

Failure damaged(Damage damage) {
  return fail("Error (%d) in reading system file.\n", static_cast<int>(damage));
}

struct Counts {
  int cases;
  int variables;
};

std::optional<Counts> read_counts(InputFile& file) {
  const auto identification = file.read_line();
  if (!identification) return damaged(Damage::no_identification);
  // Only the signature is compared. The version and the time that follow it are shown to the user
  // but not checked.
  if (!identification->starts_with(signature)) return fail("Probably not a ZUB system file.\n");
  printf1("Identification: %s\n", *identification);

  const auto line = file.read_line();
  if (!line) return damaged(Damage::no_counts);
  Scanner scan(*line);
  // A missing number becomes 0 and is caught by the range check below. Braced initialisers are
  // evaluated from left to right, which makes the first number the cases and the second the
  // variables.
  const Counts counts{.cases = scan.integer().value_or(0), .variables = scan.integer().value_or(0)};
  if (counts.cases < 1 || counts.variables < 1) return damaged(Damage::bad_counts);
  if (counts.variables > variable_table.MaxNV) {
    return fail("Error: system file contains %d variables.\nMore than the current maximum: %d.\n",
                counts.variables, variable_table.MaxNV);
  }
  return counts;
}

Status read_variable_line(InputFile& file) {
  const auto line = file.read_line();
  if (!line) return damaged(Damage::no_variable_line);
  // Drops a carriage return at the line end. When there is none, find gives npos and substr keeps
  // the whole line.
  Scanner scan(line->substr(0, line->find('\r')));
  Variable entry{.VName = std::string(scan.take_until(" ")), .VTyp = VariableType::ordinary};
  // Each variable is added as soon as its line is read, so a name that occurs twice in the file is
  // refused at its second line.
  if (entry.VName.empty() || entry.VName.size() > max_name_length || get_vidx(entry.VName) ||
      !scan.accept(' ') || scan.at_end()) {
    return damaged(Damage::bad_name);
  }
  entry.VDef = scan.take_until(" ");
  if (!scan.accept(' ')) return damaged(Damage::bad_definition);
  std::string_view label = scan.rest();
  // Takes off the one space that the writer puts after a label; further spaces belong to the label
  // and stay.
  if (label.ends_with(' ')) label.remove_suffix(1);
  entry.VLabel = label.substr(0, max_label_length);
  add_variable(std::move(entry));
  return Status::ok;
}

Status read_type_line(InputFile& file, Variable& entry) {
  const auto line = file.read_line();
  if (!line) return damaged(Damage::no_type_line);
  Scanner scan(*line);
  const auto type_number = scan.integer();
  const auto code_number = scan.integer();
  const auto width = scan.integer();
  const auto decimals = scan.integer();
  if (!type_number || !code_number || !width || !decimals) return damaged(Damage::bad_type_line);

  const auto type = static_cast<VariableType>(*type_number);
  const auto code = storage_code(*code_number);
  // The range test comes before the number is used as a type. A string type must go with a code
  // that has a string width, and the other types with a code that has none.
  if (!code || type < VariableType::string || type > VariableType::whole_column ||
      (type == VariableType::string) != (string_width(*code) > 0)) {
    return damaged(Damage::bad_type);
  }
  entry.VTyp = type;
  entry.VSLen = *code;
  entry.VPFmt = makefmt(*width, *decimals);
  return Status::ok;
}

/// False when the file ends first. A damaged count does not make it allocate more than the file holds.
bool read_stored_column(InputFile& file, VariableId id, int rows) {
  // When the size of the file cannot be told, this test is passed over and read_exactly alone
  // finds a short column.
  if (const auto size = file.size(); size && *size - file.tell() < column_length(variable(id), rows)) {
    return false;
  }
  alloc_vdat({&id, 1}, rows);
  return file.read_exactly(modify_variable(id).VDPtr.bytes());
}

Status read_columns(InputFile& file, const VariableList& variables, int rows) {
  for (Index position = 0; position < std::ssize(variables); ++position) {
    const VariableId id = variables[position];
    if (read_stored_column(file, id, rows)) continue;
    // The failure is made first and returned last, so that its message stands above the line with
    // the details.
    const Failure failure = damaged(Damage::short_column);
    printf1("R=0 NOC=%d L=%d J=%d\n", rows, column_length(variable(id), rows), position);
    return failure;
  }
  return Status::ok;
}

}  // namespace

Status write_system_file(std::string_view path) {
  VariableList variables = variable_table.order;
  std::erase_if(variables, [](VariableId id) { return variable(id).VTyp == VariableType::episode; });
  // Tested before the file is opened, so a matrix with nothing to store does not touch a file of
  // that name.
  if (variables.empty()) return ignored("No variables");
  const auto file = OutputFile::open(path);
  if (!file) return fail("Can't create: %s\n", path);
  printf1("Writing system file: %s\n", path);

  write_header(*file, variables);
  for (const VariableId id : variables) {
    // Takes only the bytes that the reader will expect for NOCDM rows. They go out as they lie in
    // memory, so the file has the byte order of the machine.
    const auto bytes = variable(id).VDPtr.bytes().first(column_length(variable(id), data_matrix.NOCDM));
    file->write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  }
  // The result of closing is tested before success is announced.
  if (failed(file->close())) return fail("Error in writing system file %s\n", path);
  printf1("Data matrix (%d cases, %d variables) written to: %s\n", data_matrix.NOCDM, variables.size(), path);
  return Status::ok;
}

Status read_system_file(std::string_view path) {
  const auto file = InputFile::open(path);
  if (!file) return fail("Can't open: %s\n", path);
  printf1("Reading system file: %s\n", path);
  return read_system_file(*file);
}

Status read_system_file(InputFile& file) {
  const std::optional<Counts> counts = read_counts(file);
  if (!counts) return Status::failed;

  // No id is handed to this object, yet its list gives the variables added below. The early
  // returns do no clean-up of their own.
  NewVariables variables;
  set_label_width(0);
  for (int i = 0; i < counts->variables; ++i) {
    if (failed(read_variable_line(file))) return Status::failed;
  }
  // A second pass, because the code lines begin only after the text lines of all variables.
  for (const VariableId id : variables.list()) {
    if (failed(read_type_line(file, modify_variable(id)))) return Status::failed;
  }
  newline();
  prn_var(variables.list());
  newline();
  if (failed(read_columns(file, variables.list(), counts->cases))) return Status::failed;

  variables.create_data_matrix(counts->cases);
  printf1("Created a data matrix with %d variables and %d cases.\n", counts->variables, counts->cases);
  return Status::ok;
}

}  // namespace zub
