/*
 * Splits the text records of a variable description file into their parts and derives how a
 * numeric field is stored and printed. `kind_of` sorts the records, `read_variable_record` parses
 * those that describe a variable, and `is_correct` judges the numbers, which parsing alone does
 * not. The name and label are views, so the text of the record must outlive the result.
 */
#include "files/archive/variable_record.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "base/scanner.h"

namespace zub {
namespace {

std::string_view without_line_end(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || is_blank(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

DescriptionRecord kind_of(std::string_view record) {
  if (!check_comment(record)) return DescriptionRecord::comment;
  return is_blank(record.front()) ? DescriptionRecord::continuation : DescriptionRecord::variable;
}

bool VariableRecord::is_correct() const {
  // The smallest int has no magnitude among the ints.
  if (width == 0 || width == std::numeric_limits<int>::min()) return false;
  // Decimals must be fewer than the columns: 5.2 passes, 2.2 does not. For a string the width
  // counts without its sign.
  return file >= 0 && offset >= 0 && decimals >= 0 && decimals < std::abs(width);
}

std::optional<VariableRecord> read_variable_record(std::string_view record) {
  Scanner scan(without_line_end(record));
  VariableRecord read{.name = scan.skip_c()};
  const std::optional<int> file = scan.integer();
  // Each number is read only if the one before it was there, so testing the width covers all
  // three.
  const std::optional<int> offset = file ? scan.integer() : std::nullopt;
  const std::optional<int> width = offset ? scan.integer() : std::nullopt;
  if (!width) return std::nullopt;
  read.file = *file;
  read.offset = *offset;
  read.width = *width;
  // A format without a point, or with nothing behind it, has 0 decimals.
  if (scan.accept('.')) read.decimals = scan.integer().value_or(0);
  scan.skip_c();  // whatever else belongs to the format
  scan.skip_b();
  read.label = scan.rest();
  return read;
}

std::string_view trimmed(std::string_view record) {
  const std::string_view text = without_line_end(record);
  return text.substr(std::min(text.size(), text.find_first_not_of(" \t")));
}

StorageCode get_afmt(int& w, int d) {
  w = std::max(w, 2);
  StorageCode code;
  if (d > 0) {
    // Seven characters with a point leave at most six digits, which a float32 can hold.
    code = w > 7 ? StorageCode::float64 : StorageCode::float32;
  } else {
    // Two characters reach 99, four 9999 and nine 999999999, which fit the chosen integers; ten
    // digits can exceed an int32.
    code = w < 3   ? StorageCode::int8
           : w < 5 ? StorageCode::int16
           : w > 9 ? StorageCode::float64
                   : StorageCode::int32;
  }
  // Room for a digit, the point and a sign, as far as an int reaches.
  if (d > 0 && w - 3 < d)
    w = static_cast<int>(std::min<std::int64_t>(std::int64_t{d} + 3, std::numeric_limits<int>::max()));
  return code;
}

}  // namespace zub
