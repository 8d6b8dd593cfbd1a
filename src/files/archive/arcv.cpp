// arcv: writes an nvar command, as comments, that reads the variables of the data archive.

#include <cstdlib>
#include <set>

#include "base/messages.h"
#include "files/archive/archive.h"
#include "files/archive/logical_file.h"
#include "files/archive/variable_record.h"
#include "files/commands.h"

namespace zub {
namespace {

/// The numbers of the data files that fn= names; all when it names none.
std::optional<std::set<int>> chosen_files(const ParameterStore& pm) {
  // An empty set and no set differ: without names in fn= the set is empty and stands for all data
  // files, while names of which none is in the archive give `nullopt`, and `arcv` then writes
  // nothing.
  std::set<int> numbers;
  for (const std::string& name : pm.PMFNam) {
    // The type must match too, so the name of the variable description file is reported as not in
    // the archive.
    const auto found = std::ranges::find_if(data_archive.files, [&](const LogicalFile& file) {
      return file.ZAFNam == name && file.ZAFTyp == LogicalFileType::data;
    });
    if (found == data_archive.files.end()) {
      printf1("Data file %s not in archive (ignored).\n", name);
      continue;
    }
    numbers.insert(found->ZAFNum);
  }
  if (!pm.PMFNam.empty() && numbers.empty()) return std::nullopt;
  return numbers;
}

/// The name of the logical file with this number: the last of them, else the first file of the table.
const std::string& file_name(int number) {
  // Needs a table with at least one file.
  const LogicalFile* named = &data_archive.files.front();
  for (const LogicalFile& file : data_archive.files) {
    if (file.ZAFNum == number) named = &file;
  }
  return named->ZAFNam;
}

}  // namespace

// Goes once through the variable description file and writes a line for each variable of the
// chosen data files. The output goes to the file of the command if it names one, else to the
// results.
Status arcv(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  if (!data_archive.ARCDef) return fail(Message::no_archive);
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::optional);
  if (!pm) return Status::failed;
  const LogicalFile& description = data_archive.files[data_archive.VFN];
  printf1("Using variable description file: %s\n", description.ZAFNam);
  const std::optional<std::set<int>> chosen = chosen_files(*pm);
  if (!chosen) {
    printf1("No data files.\n");
    return Status::ok;
  }

  Writer& out = pm->PMFd ? static_cast<Writer&>(*pm->PMFd) : results();
  if (pm->PMFd) {
    out.print("# arcd = %s;\n# nvar( \n", data_archive.ZADNam);
  } else {
    out.print("# arcd = %s;\n# nvar(\n", data_archive.ZADNam);
  }
  LogicalFileReader reader(description);
  std::string record;
  int records = 0;
  int lines = 0;
  // Set by variable records alone, so a comment record between a variable and its continuation
  // does not separate them.
  bool previous_written = false;
  for (;;) {
    const RecordEnd end = reader.get_record(record);
    if (end == RecordEnd::error) return Status::failed;
    if (end == RecordEnd::end_of_file) break;
    // Counts comments and continuations as well, so the number in an error message is the position
    // in the description file.
    ++records;
    const DescriptionRecord kind = kind_of(record);
    if (kind == DescriptionRecord::continuation && previous_written && pm->PMArcDic) {
      out.print("#  %s\n", trimmed(record));
      ++lines;
    }
    if (kind != DescriptionRecord::variable) continue;
    // A record that cannot be read becomes an empty one, whose width of 0 fails `is_correct`; both
    // kinds of fault thus end in the same message. `read` holds views into `record`, which are
    // good only until the next record is read.
    const VariableRecord read = read_variable_record(record).value_or(VariableRecord{});
    if (!read.is_correct()) return fail("Error in record %d of variable description file.\n", records);
    previous_written = chosen->empty() || chosen->contains(read.file);
    if (!previous_written) continue;
    int width = read.width;
    int decimals = read.decimals;
    // For a string the negative width itself is the code, so width -12 is written as `<-12>[0.0]`.
    // For a number `get_afmt` may also widen `width`, which must happen before the line is
    // printed: 4.2 is written as `[5.2]`.
    const int code = width < 0 ? width : static_cast<int>(get_afmt(width, decimals));
    if (read.width < 0) width = decimals = 0;
    out.print("# %s<%d>[%d.%d] = A:%s, # [%s] %s\n", read.name, code, width, decimals, read.name,
              file_name(read.file), read.label);
    ++lines;
  }
  out.print("# );\n");
  if (pm->PMFd && lines > 0) {
    if (failed(pm->PMFd->check())) return Status::failed;
    printf1("%d records written to: %s\n", lines + 1, pm->PMFd->name());
  }
  return Status::ok;
}

}  // namespace zub
