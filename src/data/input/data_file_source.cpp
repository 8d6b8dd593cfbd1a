/*
 * Turns the text of each record into column numbers in VCJVal and keeps the text of its string
 * variables. read takes a record from reader_, copy_record places it in RBuf, and the free or
 * fixed format reader then converts the needed columns. A field goes through convert unless the
 * quick reader of short numbers has already taken it. RBuf, RBufALen and RSBuf describe the
 * current record only, so text belongs between one read and the next.
 */
#include "data/input/data_file_source.h"

#include <algorithm>

#include "base/output.h"
#include "data/input/short_number.h"

namespace zub {

DataFileSource::DataFileSource(DataFiles files, RecordFields fields)
    : reader_(std::move(files)), fields_(std::move(fields)) {
  for (const NeededColumn& column : fields_.columns) {
    // Columns 2, 3, 4 and 7 become the runs {2, 3} and {7, 1}. The numbers must ascend without
    // repeats, because read_fields only moves forward through the record.
    if (!column_runs_.empty() && column.number == column_runs_.back().first + column_runs_.back().count) {
      ++column_runs_.back().count;
    } else {
      column_runs_.push_back({column.number, 1});
    }
  }
  for (int c = 0; c < 256; ++c)
    ends_number_[c] = c == '\n' || fields_.separators.sep_char(static_cast<char>(c));
}

RecordStatus DataFileSource::read(RecordValues& values) {
  if (const RecordStatus status = reader_.next(); status != RecordStatus::ready) return status;
  copy_record(reader_.record());
  const std::optional<int> unreadable =
      fields_.fixed_format ? read_fixed_format(values.VCJVal) : read_free_format(values.VCJVal);
  if (!unreadable) return RecordStatus::ready;
  // The record number counts physical records, skipped ones included: with NMRec 3 the second
  // logical record of a file is reported as 6.
  printf1("Can't read c%d in data file %s, record %d.\n", *unreadable, reader_.file_name(),
          reader_.records_in_file());
  return RecordStatus::failed;
}

void DataFileSource::copy_record(std::string_view record) {
  RBufALen = std::ssize(record);
  // The quick reader loads characters beyond the end of a number, so short_number_reach bytes must
  // exist behind the record. Doubling makes growth rare: a first record of 80 characters gives 170
  // bytes, enough for records of up to 160.
  if (RBuf.size() < record.size() + short_number_reach) RBuf.resize(2 * record.size() + short_number_reach);
  const auto end = std::copy(record.begin(), record.end(), RBuf.begin());
  // The first line feed ends the last number. The second stops the quick reader when it starts one
  // past the first, where remains of a longer record could otherwise pass for digits.
  end[0] = '\n';
  end[1] = '\n';

  const DataFiles& files = reader_.files();
  // Line ends inside a record become separators, one character for one, so the positions used by
  // fixed format and string variables do not shift.
  if (files.NMRec > 1 || files.DRecLen > 0 || record.find('\r') != std::string_view::npos) {
    const auto is_line_end = [](char c) { return c == '\n' || c == '\r'; };
    std::replace_if(RBuf.begin(), end, is_line_end, fields_.separators.chosen().value_or(' '));
  }
  if (fields_.strings.empty()) return;
  // Saved before clear_str changes RBuf, since text reads from this copy. Fixed format finds its
  // columns by position and needs no blanking.
  RSBuf.assign(RBuf.begin(), end);
  if (fields_.fixed_format) return;
  for (const VariableId id : fields_.strings) clear_str(id);
}

/// Blanks the field of a string variable, so that its text is not taken for columns.
void DataFileSource::clear_str(VariableId id) {
  // Both limits keep the fill inside the record: with 10 characters, VStrN 8 and a width of 5, two
  // are blanked.
  const Index first = std::min<Index>(variable(id).VStrN, RBufALen);
  std::fill_n(RBuf.begin() + first, std::min(string_width(variable(id).VSLen), RBufALen - first), ' ');
}

std::string_view DataFileSource::text(VariableId id) const {
  return std::string_view(RSBuf).substr(std::min<Index>(variable(id).VStrN, RBufALen));
}

// In free format `at` is where the next field, or the run of separators before it, begins. It lies on the
// second line feed behind the record once the last field has been passed, where no field can be read.

std::optional<int> DataFileSource::read_free_format(std::span<double> VCJVal) {
  // The loop is made for each way of separating fields, so that it tests for none of them in each field.
  const Separators& separators = fields_.separators;
  if (!separators.chosen()) return read_fields<true, true>(VCJVal);
  // With '.' as the separator the quick reader would take "1.5" for one number instead of two
  // fields, so it is left out.
  return separators.occur_in_numbers() ? read_fields<false, false>(VCJVal) : read_fields<false, true>(VCJVal);
}

template <bool skip_runs, bool quick>
std::optional<int> DataFileSource::read_fields(std::span<double> VCJVal) {
  const Separators& separators = fields_.separators;
  const char* at = RBuf.data();
  const char* const end = at + RBufALen;
  int next_column = 1;
  for (const ColumnRun& run : column_runs_) {
    if (run.first != next_column) at = skip_fields(at, run.first - next_column);
    next_column = run.first + run.count;
    for (int number = run.first; number < next_column; ++number) {
      if constexpr (skip_runs) {
        while (separators.sep_char(*at)) ++at;
      }
      if constexpr (quick) {
        // Only separators and the line feed behind the record can follow a number, for the record itself
        // holds no line feed.
        const std::optional<LeadingNumber> leading = leading_short_number(at);
        // For "12abc" the quick reader finds 12, but 'a' may not follow a number, so the whole
        // field goes the long way.
        if (leading && ends_number_[static_cast<unsigned char>(at[leading->length])]) [[likely]] {
          VCJVal[number] = leading->value;
          at += leading->length + 1;
          continue;
        }
      }
      // With ',' chosen, the record "1," has an empty second field at `end`, which reads as blank,
      // while a third column lies past `end` and fails. With the default separators, reaching
      // `end` already means that no field is left.
      if (at > end || (skip_runs && at == end)) return number;
      at = read_field(at, VCJVal[number]);
      if (!at) return number;
    }
  }
  return std::nullopt;
}

const char* DataFileSource::read_field(const char* at, double& value) {
  const char* const field_end = end_of_field(at);
  const std::optional<double> number = convert({at, field_end});
  if (!number) return nullptr;
  value = *number;
  return field_end + 1;
}

const char* DataFileSource::skip_fields(const char* at, int count) const {
  const Separators& separators = fields_.separators;
  for (const char* const end = RBuf.data() + RBufALen; count > 0 && at <= end; --count) {
    while (separators.sep_char(*at) && !separators.chosen()) ++at;
    at = end_of_field(at) + 1;
  }
  return at;
}

const char* DataFileSource::end_of_field(const char* at) const {
  Scanner scan({at, RBuf.data() + RBufALen});
  return at + fields_.separators.skip_dval(scan).size();
}

std::optional<int> DataFileSource::read_fixed_format(std::span<double> VCJVal) {
  for (const NeededColumn& column : fields_.columns) {
    std::string_view field;
    if (column.first <= RBufALen) {
      // In a record of 10 characters a field at 11 to 12 counts as blank, but one at 9 to 12 is
      // cut off and cannot be read.
      if (column.last > RBufALen) return column.number;
      field = {RBuf.data() + column.first - 1, RBuf.data() + column.last};
    }
    const std::optional<double> value = convert(field);
    if (!value) return column.number;
    VCJVal[column.number] = *value;
  }
  return std::nullopt;
}

/// The number in a field or the code that stands for it; nothing for text that is not accepted.
std::optional<double> DataFileSource::convert(std::string_view field) {
  while (field.starts_with(' ')) field.remove_prefix(1);
  // An empty field may have null data, which short_number would dereference. Where the separator
  // can be part of a number, dscan has to cut the field first.
  if (!field.empty() && !fields_.separators.occur_in_numbers()) {
    if (const std::optional<double> value = short_number(field.data(), field.size())) return value;
    if (const std::optional<double> value = whole_field_as_number(field)) return value;
  }
  const auto [value, kind] = dscan(field, fields_.separators, fields_.codes);
  if (kind == FieldKind::number) return value;
  // Text that is not accepted returns before the count, so MGenN holds accepted fields only.
  if (kind == FieldKind::general && !fields_.codes.MGenFlg) return std::nullopt;
  missing_.count(kind);
  return value;
}

std::optional<Index> DataFileSource::physical_records() const {
  if (reader_.files().NMRec == 1 || fields_.columns.empty()) return std::nullopt;
  return reader_.records_in_all();
}

void DataFileSource::prn_mval() const {
  if (!missing_.any()) return printf1("Missing values in data file(s): none.\n");
  const MissingValueCodes& codes = fields_.codes;
  printf1("\nMissing values  numerical code\n");
  print_rule(30);
  printf1("Blank %8d      %lg\n", missing_.MBlnkN, codes.MBlnkVal);
  printf1("Star %9d      %lg\n", missing_.MStarN, codes.MStarVal);
  printf1("Point %8d      %lg\n", missing_.MPntN, codes.MPntVal);
  if (codes.MGenFlg) printf1("General %6d      %lg\n", missing_.MGenN, codes.MGenVal);
}

}  // namespace zub
