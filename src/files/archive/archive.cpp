/*
 * Keeps the one data archive that can be open at a time. Opening it reads a description file for
 * the archive's name and its logical files, matches these with the members of the zoo archive, and
 * checks that the whole is consistent. Each stage relies on the one before, and a failure in any
 * of them empties the shared state again. ARCDef is set only after all have succeeded, so other
 * commands can take it as the sign of a usable archive. Changes are made through
 * detail::data_archive, while the listing and the lookup read data_archive.
 */
#include "files/archive/archive.h"

#include <algorithm>
#include <map>

#include "base/messages.h"
#include "base/scanner.h"
#include "data/input/record_source.h"
#include "files/zoo/member.h"
#include "store/dependents.h"

namespace zub {
namespace {

// A logical file with a longer name is refused, whereas the name of the archive itself is cut to
// this length.
constexpr std::size_t longest_file_name = 119;

/// A line of the description file without its line end; nothing for a comment or an empty line.
std::optional<std::string_view> meaningful(std::string_view line) {
  while (line.ends_with('\r') || line.ends_with('\n')) line.remove_suffix(1);
  return check_comment(line);
}

/// number name type record-length records variables
std::optional<LogicalFile> read_file_line(std::string_view line) {
  Scanner scan(line);
  const std::optional<int> number = scan.integer();
  scan.skip_b();
  const std::string_view name = scan.skip_c();
  if (!number || *number < 0 || name.empty() || name.size() > longest_file_name) return std::nullopt;
  // All four numbers must be present; anything after them on the line is not looked at.
  std::array<int, 4> values{};
  for (int& value : values) {
    const std::optional<int> read = scan.integer();
    if (!read) return std::nullopt;
    value = *read;
  }
  const auto [type, length, records, variables] = values;
  if ((type != 1 && type != 2) || length < 0 || records < 1 || variables < 0) return std::nullopt;
  // The member stays empty here until get_zoo finds one of the same name.
  return LogicalFile{
      *number, std::string(name), static_cast<LogicalFileType>(type), length, records, variables, {}};
}

/// Reads the description file into the archive; prints the faults it finds.
Status read_description(InputFile& description, DataArchive& archive) {
  int line_number = 0;
  while (const std::optional<std::string_view> line = description.read_line()) {
    // Comments and empty lines count too, so that the number in the error message matches the line
    // in the file.
    ++line_number;
    const std::optional<std::string_view> text = meaningful(*line);
    if (!text) continue;
    // The first meaningful line names the zoo archive, and each later one defines a logical file.
    if (archive.ZOONam.empty()) {
      Scanner scan(*text);
      archive.ZOONam = scan.skip_c().substr(0, longest_file_name);
      continue;
    }
    std::optional<LogicalFile> file = read_file_line(*text);
    if (!file) return fail("Error in record %d of archive description file.\n", line_number);
    // The longest record and the longest name are gathered along the way; arcc uses the latter to
    // align its output.
    archive.ZABLen = std::max(archive.ZABLen, file->ZAFRLen);
    archive.FDefLen = std::max(archive.FDefLen, static_cast<int>(file->ZAFNam.size()));
    archive.files.push_back(std::move(*file));
  }
  // The loop also ends on a read fault, so this has to be asked before the list of files is taken
  // as complete.
  if (description.failed()) return fail(Message::unreadable_input_file);
  if (archive.files.empty()) return fail("Error: no definition of files in: %s\n", archive.ZADNam);
  return Status::ok;
}

/// Opens the zoo archive and gives each logical file the member of its name.
Status get_zoo(DataArchive& archive) {
  printf1("ZOO data archive: %s\n", archive.ZOONam);
  archive.ZOOFd = InputFile::open(archive.ZOONam);
  if (!archive.ZOOFd) return fail("Can't open this file.\n");
  const std::optional<std::vector<zoo::Member>> members = zoo::read_directory(*archive.ZOOFd);
  if (!members) return Status::failed;
  for (const zoo::Member& member : *members) {
    for (LogicalFile& file : archive.files) {
      // All pairs are compared, so two members of one name are noticed. A logical file left
      // without a member is no error yet; check_files reports it.
      if (file.ZAFNam != member.name) continue;
      if (file.member) return fail("Found more than one version of %s.\n", file.ZAFNam);
      file.member = member;
    }
  }
  return Status::ok;
}

// Goes on after a fault, so that one run reports all of them.
Status check_files(DataArchive& archive) {
  printf1("Checking definition of files in archive.\n");
  Status status = Status::ok;
  std::map<int, int> numbers;
  int variable_files = 0;
  for (Index i = 0; i < std::ssize(archive.files); ++i) {
    const LogicalFile& file = archive.files[i];
    if (!file.member) {
      printf1("Can't find file %s in the archive.\n", file.ZAFNam);
      status = Status::failed;
    } else if (!zoo::is_readable(file.member->method)) {
      printf1("File %s has unknown packing method.\n", file.ZAFNam);
      status = Status::failed;
    }
    ++numbers[file.ZAFNum];
    if (file.ZAFTyp == LogicalFileType::variables) {
      ++variable_files;
      // This index is of use only if there is exactly one such file; the checks below fail for
      // none or several.
      archive.VFN = i;
    }
  }
  if (std::ranges::any_of(numbers, [](const auto& entry) { return entry.second > 1; })) {
    printf1("Logical file ID numbers are not unique.\n");
    status = Status::failed;
  }
  if (variable_files == 0) {
    printf1("Can't find a variable description file (type 2).\n");
    status = Status::failed;
  } else if (variable_files > 1) {
    printf1("Found more than one variable description file (type 2).\n");
    status = Status::failed;
  }
  return status;
}

}  // namespace

void print_file_table() {
  printf1("\nFN  Type  RLen  Records  NVar    Size    M  Name\n");
  print_rule(48);
  for (const LogicalFile& file : data_archive.files) {
    printf1("%3d %3d %6d %8d %5d ", file.ZAFNum, static_cast<int>(file.ZAFTyp), file.ZAFRLen, file.ZAFNRec,
            file.ZAFNVar);
    // A file without a member is listed with size and method 0, since the table is also printed
    // when the check has failed.
    printf1("%9d %2d  %s\n", file.member ? file.member->size : 0, file.member ? file.member->method : 0,
            file.ZAFNam);
  }
  newline();
}

// Returns the position in the list of files, not the number itself. In an open archive the numbers
// are unique, so the first match is the only one.
std::optional<Index> file_with_number(int number) {
  const auto found = std::ranges::find(data_archive.files, number, &LogicalFile::ZAFNum);
  if (found == data_archive.files.end()) return std::nullopt;
  return found - data_archive.files.begin();
}

void arcd_off() {
  // Makes repeated calls harmless: with nothing open, the search is left alone too.
  if (!data_archive.ARCDef && !data_archive.ZOOFd) return;
  detail::data_archive = {};
  // The search must go together with the archive, or lookups would still be sent to one that is
  // closed.
  set_archive_search(nullptr);
}

Status open_archive(const std::string& description_file) {
  // The old archive is given up before the new one is tried, so a failed attempt leaves none open.
  // The name passed in must not refer to a string inside the archive, which is emptied here.
  arcd_off();
  const std::unique_ptr<InputFile> description = InputFile::open(description_file);
  if (!description) return fail("Can't open archive description file: %s\n", description_file);
  printf1("Reading archive description file: %s\n", description_file);

  DataArchive& archive = detail::data_archive;
  archive.ZADNam = description_file;
  Status status = read_description(*description, archive);
  if (!failed(status)) status = get_zoo(archive);
  if (!failed(status)) {
    status = check_files(archive);
    // Printed whatever the outcome of the check, so that the user can compare the messages with
    // the definitions.
    print_file_table();
  }
  if (failed(status)) {
    // Drops whatever was read so far, including the open zoo file.
    archive = {};
    return Status::failed;
  }
  archive.ARCDef = true;
  // Registers how to close the archive when its dependents are discarded; the flag passed to the
  // function makes no difference here.
  register_dependent(DependentKind::archive, {.discard = [](bool) { arcd_off(); }});
  return Status::ok;
}

}  // namespace zub
