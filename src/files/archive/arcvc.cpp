// arcvc: checks a variable description file before it goes into an archive, and makes its names unique.

#include <map>

#include "base/messages.h"
#include "files/archive/variable_record.h"
#include "files/commands.h"

namespace zub {
namespace {

/// What the check has found.
struct Survey {
  int variables = 0;                ///< variable records
  std::map<std::string, int> uses;  ///< how often each name occurs
};

// Reads the file to its end and counts the names, or stops at the first faulty variable record,
// prints it with its number and returns nothing.
std::optional<Survey> survey(InputFile& in) {
  Survey found;
  int records = 0;
  while (const std::optional<std::string_view> record = in.read_line()) {
    ++records;
    if (kind_of(*record) != DescriptionRecord::variable) continue;
    count_progress(++found.variables, Progress::reading);
    const std::optional<VariableRecord> read = read_variable_record(*record);
    // Prints the record and the reason; its result lets each test below leave the function in one
    // statement.
    const auto fault = [&](const char* reason) {
      printf1("Error in record %d: %s\n", records, *record);
      printf1("%s\n", reason);
      return std::nullopt;
    };
    if (!read) return fault("Need file number, offset and a correct format.");
    // Stricter than `is_correct`, which also accepts file number 0.
    if (read->file < 1) return fault("Logical file number must be positive.");
    if (read->offset < 0) return fault("Offset must not be negative.");
    if (read->width == 0) return fault("Width must be at least one column.");
    // The tests before this one give more exact reasons. What is left are decimals that do not fit
    // the width, such as 4.4, where 4 is not less than 4.
    if (!read->is_correct()) return fault("Error in format specification.");
    // The name is a view into the current line, so the map needs its own copy.
    ++found.uses[std::string(read->name)];
  }
  // The loop ends in the same way at the end of the file and after a read error; only this test
  // tells them apart.
  if (in.failed()) return fail(Message::unreadable_input_file);
  prn_message(found.variables, true, Progress::reading);
  return found;
}

/// Copies the file; a name that occurs more than once gets the number of its data file.
Status write_unique(InputFile& in, OutputFile& out, const Survey& found) {
  printf1("Creating a new file with unique variable names.\n");
  // The survey has read the file to its end, so the copy must start again from the beginning.
  if (!in.seek(0)) return fail(Message::unreadable_input_file);
  int records = 0;
  while (const std::optional<std::string_view> record = in.read_line()) {
    ++records;
    // Comments and continuations give no record here and are copied unchanged.
    const std::optional<VariableRecord> read =
        kind_of(*record) == DescriptionRecord::variable ? read_variable_record(*record) : std::nullopt;
    const auto uses = read ? found.uses.find(std::string(read->name)) : found.uses.end();
    if (uses != found.uses.end() && uses->second > 1) {
      // A variable record begins with its name, so the rest starts right behind it. The blanks
      // there are replaced by one: "AGE  3 10 2.0 Age" becomes "AGE_3 3 10 2.0 Age".
      std::string_view rest = record->substr(read->name.size());
      rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t")));
      out.print("%s_%d %s\n", read->name, read->file, rest);
    } else {
      out.print("%s\n", *record);
    }
  }
  // Checked before the message, so that a failed write is not reported as written.
  if (failed(out.check())) return Status::failed;
  printf1("%d records (%d variables) written to: %s\n", records, found.variables, out.name());
  return Status::ok;
}

}  // namespace

// Surveys the input first and writes only if that found no fault, a name occurs at least twice and
// a second file is given. Without that file the repeated names are just listed.
Status arcvc(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm) return Status::failed;
  InputFile& in = *pm->PMFdInput;
  printf1("Checking variable description file: %s\n", in.name());
  const std::optional<Survey> found = survey(in);
  if (!found) return Status::failed;
  printf1("Found %d variables.\n", found->variables);
  int repeated = 0;
  for (const auto& [name, uses] : found->uses) {
    if (uses < 2) continue;
    printf1("Found %2d times: %s\n", uses, name);
    ++repeated;
  }
  printf1("Number of variable names used more than once: %d\n", repeated);
  if (repeated > 0 && pm->PMF1d) return write_unique(in, *pm->PMF1d, *found);
  return Status::ok;
}

}  // namespace zub
