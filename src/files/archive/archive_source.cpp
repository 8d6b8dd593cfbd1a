/*
 * Finds the variables of an nvar request in the variable description file of the archive and then
 * delivers their values record by record. `search_archive` runs one `VariableSearch`: `check_avar`
 * scans the description file, `take` prints and judges each match, and `define` stores offset,
 * width and type. Only when the whole search has succeeded does the finished table move into an
 * `ArchiveSource`, which reads the one data file that holds the fields. Both classes rely on the
 * shared `data_archive`, whose table of files must stay as it is while a source is in use.
 */
#include "files/archive/archive_source.h"

#include <cstdlib>

#include "base/messages.h"
#include "base/scanner.h"
#include "files/archive/archive.h"
#include "files/archive/logical_file.h"
#include "files/archive/variable_record.h"

namespace zub {
namespace {

// The length of the heading word "Variable". Name columns are at least this wide, so the padding
// `width - least_name_width` cannot become negative.
constexpr int least_name_width = 8;

/// An archive variable of the nvar command.
struct ArchiveVariable {
  VariableId AVIdx;  ///< its slot
  std::string name;  ///< in the archive
  int AVOff = 0;     ///< where its field begins in a record, from 0
  int AVLen = 0;     ///< the width of the field
  bool is_string = false;
  MissingValueCounts missing;  ///< fields without a number
  std::string text;            ///< a string's field in the current record
};

/// The archive variables of the nvar command, in the order of its variables.
using ArchiveVariableTable = std::vector<ArchiveVariable>;

/// The name behind "A:" in the definition.
std::string archive_name(const Variable& entry) { return entry.VDef.substr(2); }

// `read` fills the numbers and keeps the string fields in `variables_`, where `text` finds them
// until the next `read`. `has_more` and `check_rest` move the same reader forward, so they belong
// after the last `read`.
class ArchiveSource final : public RecordSource {
 public:
  ArchiveSource(ArchiveVariableTable variables, const LogicalFile& file, const ArchiveRequest& request)
      : variables_(std::move(variables)),
        reader_(file),
        separators_(request.separators),
        codes_(request.codes) {
    if (shows_progress()) printfe("Reading archive file: %s\n", file.ZAFNam);
    for (Index i = 0; i < std::ssize(variables_); ++i) {
      const VariableId id = variables_[i].AVIdx;
      // Slots may have gaps: with the slots 2 and 5 the table grows to six entries, and the four
      // others stay empty, which `text` answers with an empty view.
      if (id >= std::ssize(position_of_)) position_of_.resize(id + 1);
      position_of_[id] = i;
    }
  }

  /// As the description says, but no more than the member can hold.
  std::optional<int> record_count() const override {
    const LogicalFile& file = reader_.file();
    // The 1 added makes room for a last, short record: 1000 bytes in records of 80 give 12 + 1 =
    // 13, so a listed count of 5000 becomes 13. Where records are lines, `ZAFRLen` is 0 and the
    // division is by 1.
    const std::int64_t most = file.member->size / std::max(file.ZAFRLen, 1) + 1;
    return static_cast<int>(std::min<std::int64_t>(file.ZAFNRec, most));
  }
  /// `get_avar`: the values of the next record.
  RecordStatus read(RecordValues& values) override;
  /// `get_astr`: the field of a string variable, padded with blanks.
  std::string_view text(VariableId id) const override;
  // Uses up the record that it finds; a later `read` would go on behind it.
  bool has_more() override;
  /// The checksum of the member, which only its end shows.
  Status check_rest() override { return reader_.read_to_end(); }
  void prn_mval() const override;

 private:
  double value(ArchiveVariable& variable) const;

  ArchiveVariableTable variables_;
  std::vector<std::optional<Index>> position_of_;  ///< of each slot in `variables_`
  LogicalFileReader reader_;
  Separators separators_;
  MissingValueCodes codes_;
  std::string record_;
};

// The value of a numeric field in `record_`. Whatever is not a number is counted for `prn_mval`
// and replaced by a substitute value.
double ArchiveSource::value(ArchiveVariable& variable) const {
  const std::size_t end = static_cast<std::size_t>(variable.AVOff) + variable.AVLen;
  std::string_view field;
  // A field that reaches past the end of the record is not cut but taken as blank: in a record of
  // 10 characters, offset 8 and width 4 end at 12, so the result is `MBlnkVal`.
  if (end <= record_.size()) field = std::string_view(record_).substr(variable.AVOff, variable.AVLen);
  // In a field of blanks the search finds nothing and gives `npos`; the minimum turns this into
  // the length of the field, which removes all of it.
  field.remove_prefix(std::min(field.size(), field.find_first_not_of(' ')));
  if (field.empty()) {
    variable.missing.count(FieldKind::blank);
    return codes_.MBlnkVal;
  }
  const FieldValue read = dscan(field, separators_, codes_);
  if (read.kind != FieldKind::number) variable.missing.count(read.kind);
  return read.value;
}

RecordStatus ArchiveSource::read(RecordValues& values) {
  const RecordEnd end = reader_.get_drec(record_);
  if (end == RecordEnd::error) return RecordStatus::failed;
  if (end == RecordEnd::end_of_file) return RecordStatus::exhausted;
  for (ArchiveVariable& variable : variables_) {
    if (!variable.is_string) {
      values.AVVAL[variable.AVIdx] = value(variable);
      continue;
    }
    // A string has no number of its own, so its slot gets 0 and its characters are fetched through
    // `text`.
    values.AVVAL[variable.AVIdx] = 0;
    // `substr` throws when it starts behind the end, hence the bounded offset. Unlike a number, a
    // string that is cut off keeps what is there: "ABCDE" with offset 3 and width 4 gives "DE" and
    // two blanks.
    const std::string_view field = std::string_view(record_).substr(
        std::min<std::size_t>(variable.AVOff, record_.size()), variable.AVLen);
    variable.text.assign(field);
    variable.text.resize(variable.AVLen, ' ');
  }
  return RecordStatus::ready;
}

std::string_view ArchiveSource::text(VariableId id) const {
  const std::optional<Index> position = id < std::ssize(position_of_) ? position_of_[id] : std::nullopt;
  return position ? std::string_view(variables_[*position].text) : std::string_view();
}

bool ArchiveSource::has_more() {
  std::string spare;
  return reader_.get_drec(spare) == RecordEnd::record;
}

void ArchiveSource::prn_mval() const {
  printf1("\nMissing values in numerical variables");
  int width = least_name_width;
  bool any = false;
  // The first pass finds the width of the name column and whether there is anything to list, since
  // both must be known before the heading is printed.
  for (const ArchiveVariable& variable : variables_) {
    width = std::max(width, static_cast<int>(variable.name.size()));
    any = any || variable.missing.any();
  }
  if (!any) return printf1(" (blank,star,point,general): none\n");
  printf1("\nVariable  ");
  prnchar(' ', width - least_name_width);
  printf1("Blanks  Stars  Points  General\n");
  // The name column with its two blanks and the 30 characters of the four count columns make
  // `width + 32`.
  print_rule(width + 32);
  for (const ArchiveVariable& variable : variables_) {
    if (!variable.missing.any()) continue;
    printf1("%s  ", variable.name);
    prnchar(' ', width - std::ssize(variable.name));
    const MissingValueCounts& missing = variable.missing;
    printf1("%6d %6d %7d %8d\n", missing.MBlnkN, missing.MStarN, missing.MPntN, missing.MGenN);
  }
  printf1("\nSubstitution: MBlnk=%g MPnt=%g MStar=%g MGen=%g\n", codes_.MBlnkVal, codes_.MPntVal,
          codes_.MStarVal, codes_.MGenVal);
}

/// The search in the variable description file, which `check_avar` makes.
class VariableSearch {
 public:
  // Keeps a reference to the request, which must therefore outlive the search.
  explicit VariableSearch(const ArchiveRequest& request) : request_(request) {
    for (const VariableId id : request.variables) {
      variables_.push_back({.AVIdx = id, .name = archive_name(variable(id))});
      width_ = std::max(width_, static_cast<int>(variables_.back().name.size()));
    }
  }

  std::unique_ptr<RecordSource> check_avar();

 private:
  void print_heading() const;
  void take(ArchiveVariable& variable, std::string_view record);
  void define(ArchiveVariable& variable, const VariableRecord& read, int print_width);

  const ArchiveRequest& request_;
  ArchiveVariableTable variables_;
  std::vector<bool> found_;
  int width_ = least_name_width;
  std::optional<int> first_number_;  ///< the data file of the first variable found
  std::optional<Index> data_file_;
  bool incorrect_ = false;
  bool unknown_file_ = false;
  bool different_files_ = false;
};

void VariableSearch::print_heading() const {
  printf1("\nVariable  ");
  prnchar(' ', width_ - least_name_width);
  printf1("File  ");
  prnchar(' ', data_archive.FDefLen - 4);
  printf1("FN  Off  Len  Format  Label\n");
  print_rule(width_ + data_archive.FDefLen + 32);
}

// Enters a correct record in both the search table and the variable itself. The caller must have
// checked the numbers, because the width is used here as a length.
void VariableSearch::define(ArchiveVariable& variable, const VariableRecord& read, int print_width) {
  Variable& entry = modify_variable(variable.AVIdx);
  variable.AVOff = read.offset;
  variable.AVLen = std::abs(read.width);
  if (read.width < 0) {
    variable.is_string = true;
    entry.VTyp = VariableType::string;
    entry.VSLen = string_storage(variable.AVLen);
    entry.VPFmt = {};
    return;
  }
  entry.VTyp = VariableType::ordinary;
  // `get_afmt` may widen `print_width`, so it has to run before the format is made: 4.2 becomes
  // 5.2. A print format that the variable already has is kept.
  entry.VSLen = get_afmt(print_width, read.decimals);
  if (entry.VPFmt.width == 0 && entry.VPFmt.decimals == 0) entry.VPFmt = makefmt(print_width, read.decimals);
}

// Prints the line of one variable and notes faults in flags instead of stopping, so that the other
// variables are still listed before `check_avar` gives up.
void VariableSearch::take(ArchiveVariable& variable, std::string_view record) {
  printf1("%s  ", variable.name);
  prnchar(' ', width_ - std::ssize(variable.name));
  std::optional<VariableRecord> read = read_variable_record(record);
  if (!read) {
    printf1(" cannot get information about variable\n");
    read = VariableRecord{.file = -1};
  }
  // The first variable found decides which data file is used; the others are compared with its
  // number.
  if (!first_number_) {
    first_number_ = read->file;
    data_file_ = file_with_number(read->file);
  } else if (read->file != *first_number_) {
    different_files_ = true;
  }
  if (const std::optional<Index> file = file_with_number(read->file)) {
    printf1("%s ", data_archive.files[*file].ZAFNam);
    prnchar(' ', data_archive.FDefLen - std::ssize(data_archive.files[*file].ZAFNam));
  } else {
    unknown_file_ = true;
    printf1("???? ");
    prnchar(' ', data_archive.FDefLen - 4);
  }
  // A field must lie within the longest record, which also bounds the storage that a string takes.
  const std::int64_t field_width = std::abs(std::int64_t{read->width});
  // The sum is formed in 64 bits, so large numbers cannot overflow. With a longest record of
  // 20000, offset 19990 allows a width of 10 but not of 11.
  const bool within_records = std::int64_t{read->offset} + field_width <= data_archive.ZABLen;
  const bool correct = read->is_correct() && within_records;
  if (!correct) incorrect_ = true;
  int print_width = read->width;
  int decimals = read->decimals;
  if (correct) define(variable, *read, print_width);
  // From here on the numbers serve only the printed line. A string shows 0.0 as its format, a
  // number the width that `get_afmt` has widened.
  if (read->width < 0) {
    print_width = 0;
    decimals = 0;
  } else if (read->width > 0) {
    print_width = std::max(read->width, 2);
    get_afmt(print_width, decimals);
  }
  printf1("%3d %5d %4d %4d.%-3d ", read->file, read->offset, field_width, print_width, decimals);
  printf1("%s\n", read->label);
}

// Returns null after any failure. Reading stops once all variables are found, and the checks
// behind the loop then decide whether the matches can be used together.
std::unique_ptr<RecordSource> VariableSearch::check_avar() {
  printf1("Searching for these variables in archive: %s\n", data_archive.ZOONam);
  print_heading();
  found_.assign(variables_.size(), false);
  Index found = 0;
  LogicalFileReader reader(data_archive.files[data_archive.VFN]);
  std::string record;
  bool continues_match = false;
  while (found < std::ssize(variables_)) {
    const RecordEnd end = reader.get_record(record);
    if (end == RecordEnd::error) return nullptr;
    if (end == RecordEnd::end_of_file) break;
    const DescriptionRecord kind = kind_of(record);
    // A continuation is printed only when the last variable record before it was a match.
    if (kind == DescriptionRecord::continuation && continues_match && request_.ARCDICFlg) {
      printf1(" %s\n", trimmed(record));
    }
    if (kind != DescriptionRecord::variable) continue;
    continues_match = false;
    const std::string_view name = std::string_view(record).substr(0, record.find_first_of(" \t\r\n"));
    for (Index i = 0; i < std::ssize(variables_); ++i) {
      // The first record with a name counts: once a variable is found, a later record no longer
      // matches it. If the name fills the whole record, the index equals its size, where a
      // `std::string` yields a null character.
      if (found_[i] || variables_[i].name != name || !is_blank(record[name.size()])) continue;
      take(variables_[i], record);
      found_[i] = true;
      ++found;
      continues_match = true;
      break;
    }
  }
  // The search may end before the description does, which only its end shows to be read right.
  if (failed(reader.read_to_end())) return nullptr;
  // All variables that were not found are listed before the search fails.
  for (Index i = 0; i < std::ssize(variables_); ++i) {
    if (found_[i]) continue;
    printf1("%s  ", variables_[i].name);
    prnchar(' ', width_ - std::ssize(variables_[i].name));
    printf1("can't find this variable.\n");
  }
  if (found < std::ssize(variables_)) return nullptr;
  if (incorrect_) {
    printf1("\nIncorrect entries for at least one variable.\n");
    return nullptr;
  }
  if (unknown_file_) {
    printf1("\nError: there are unkown data files.\n");
    return nullptr;
  }
  if (different_files_) {
    printf1("\nError: variables do not belong to the same data file.\n");
    return nullptr;
  }

  // `data_file_` is set by the first variable found, so the request must name at least one, and
  // the test of `unknown_file_` has ruled out a number without a file.
  const LogicalFile& file = data_archive.files[*data_file_];
  printf1("\nUsing archive data file: %s\n", file.ZAFNam);
  printf1("Number of records: %d. Record length: %d", file.ZAFNRec, file.ZAFRLen);
  if (file.ZAFRLen == 0) printf1(" (variable)");
  printf1(".\n");
  // The table is moved out, so a search can be run only once. The source keeps a reference to
  // `file` in the archive's table.
  return std::make_unique<ArchiveSource>(std::move(variables_), file, request_);
}

}  // namespace

std::unique_ptr<RecordSource> search_archive(const ArchiveRequest& request) {
  return VariableSearch(request).check_avar();
}

}  // namespace zub
