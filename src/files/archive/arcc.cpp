// arcc: reads every logical file of the data archive and checks the names of the variables.

#include <algorithm>

#include "base/messages.h"
#include "files/archive/archive.h"
#include "files/archive/logical_file.h"
#include "files/archive/variable_record.h"
#include "files/commands.h"

namespace zub {
namespace {

// Variable names count as the same if they agree in this many leading characters.
constexpr std::size_t compared_name_length = 16;

struct FileCheck {
  bool faulty = false;
  std::vector<std::string> names;  ///< the first word of each variable record
};

/// Reads one logical file and prints what it finds.
FileCheck check_file(const LogicalFile& file, bool keep_names) {
  printf1("File:%4d  %s", file.ZAFNum, file.ZAFNam);
  // FDefLen is the length of the longest file name, so the padding lines up the record counts.
  prnchar(' ', data_archive.FDefLen - std::ssize(file.ZAFNam));
  FileCheck check;
  LogicalFileReader reader(file);
  std::string record;
  int records = 0;
  for (;;) {
    const RecordEnd end = reader.get_record(record);
    // Leaving early drops the names collected so far, which does no harm because arcc stops on any
    // error before it looks at them.
    if (end == RecordEnd::error) return {.faulty = true};
    if (end == RecordEnd::end_of_file) break;
    // A defined length of 0 switches this check off, so records may then vary in length.
    if (file.ZAFRLen > 0 && std::ssize(record) != file.ZAFRLen) {
      printf1(" error in record length or number of records\n");
      return {.faulty = true};
    }
    ++records;
    if (keep_names && kind_of(record) == DescriptionRecord::variable) {
      // Without a blank in the record, the whole record is the name.
      std::string name(record.substr(0, record.find_first_of(" \t\r\n")));
      // Cuts long names and pads short ones with spaces, so that all have the same length when
      // compared.
      name.resize(compared_name_length, ' ');
      check.names.push_back(std::move(name));
    }
  }
  printf1(" records: %7d\n", records);
  // The count can only be judged at the end of the file. The remaining files are still checked
  // after a mismatch.
  if (records != file.ZAFNRec) {
    printf1("Inconsistent with defined number of records (%d)\n", file.ZAFNRec);
    check.faulty = true;
  }
  return check;
}

}  // namespace

Status arcc(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  if (!data_archive.ARCDef) return fail(Message::no_archive);
  printf1("Archive check. Reading files defined in: %s\n\n", data_archive.ZADNam);
  int errors = 0;
  // Stays empty until a description file has been met, which tells a missing file from one without
  // any variables.
  std::optional<std::vector<std::string>> names;
  for (const LogicalFile& file : data_archive.files) {
    // Only the first file of this type supplies names; for the others they are not collected.
    const bool first_description = file.ZAFTyp == LogicalFileType::variables && !names;
    FileCheck check = check_file(file, first_description);
    if (check.faulty) ++errors;
    if (first_description) names = std::move(check.names);
  }
  // Errors are reported first, since names from a faulty file could be incomplete.
  if (errors > 0) return fail("Found %d error(s) in archive %s\n", errors, data_archive.ZOONam);
  if (!names) return fail("Error: no variable description file.\n");
  printf1("Found %d variables.\n", names->size());
  // Sorting makes equal names neighbours, which is what adjacent_find needs.
  std::ranges::sort(*names);
  if (std::ranges::adjacent_find(*names) != names->end()) {
    return fail("Error: at least one variable name is not unique.\n");
  }
  printf1("No errors found.\n");
  return Status::ok;
}

}  // namespace zub
