/*
 * Writes numbers and strings as a compressed SPSS system file. The constructor puts out the header
 * and the dictionary; after that the cases are handed over element by element, in the order of the
 * variables. value() and text() both pass through add(), which gathers codes and 8-byte elements
 * until a block of 8 codes is full. finish() comes last and writes the block that is still open.
 */
#include "files/spss/system_writer.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <ctime>

#include "base/format.h"
#include "files/spss/limits.h"

namespace zub {
namespace {

constexpr Index element_size = 8;
constexpr int bias = 100;  ///< a whole number from 1 - bias to 251 - bias is the code number + bias
constexpr int end_of_data = 252;
constexpr int element_follows = 253;
constexpr int format_a = 1;  ///< the format types of the file: strings
constexpr int format_f = 5;  ///< and numbers

std::string little_endian_int(std::int32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i) & 0xff);
  return bytes;
}

std::string little_endian_double(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(bits >> (8 * i) & 0xff);
  return bytes;
}

// The type stands above the width and the width above the decimals: a number of width 8 with 2
// decimals gives 5 << 16 | 8 << 8 | 2 = 329730.
std::int32_t packed_format(int type, int width, int decimals) { return type << 16 | width << 8 | decimals; }

/// The date as "dd Mmm yy" and the time as "hh:mm:ss", now.
std::string creation_date_and_time() {
  static constexpr std::string_view months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // No blank separates the two parts: the header has exactly 9 characters for the date and 8 for
  // the time.
  return formatted("%02d %s %02d%02d:%02d:%02d", local.tm_mday, months.substr(3 * local.tm_mon, 3),
                   local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

// Widths 1 to 8 give one element and 9 gives two. The constructor does not ask for width 0, a
// number, which it counts as one element itself.
Index string_elements(Index width) { return (width - 1) / element_size + 1; }

SystemWriter::SystemWriter(Writer& out, const VariableList& ids, const std::vector<std::string>& names,
                           Index cases)
    : out_(out) {
  Index elements = 0;
  for (const VariableId id : ids) {
    const Index width = string_width(variable(id).VSLen);
    elements += width > 0 ? string_elements(width) : 1;
  }
  write_header(elements, cases);
  for (Index i = 0; i < std::ssize(ids); ++i) {
    const Variable& entry = variable(ids[i]);
    const int width = static_cast<int>(string_width(entry.VSLen));
    const SpssFormat number = spss_number_format(entry.VPFmt);
    const std::int32_t format = width > 0 ? packed_format(format_a, width, 0)
                                          : packed_format(format_f, number.width, number.decimals);
    std::string name = names[i];
    name.resize(8, ' ');
    // A string of width 20 gets three records: the first with its width and label, the other two
    // with -1 and no label.
    for (Index element = 0; element < (width > 0 ? string_elements(width) : 1); ++element) {
      const bool labelled = element == 0 && !entry.VLabel.empty();
      out_.write(little_endian_int(2));
      out_.write(little_endian_int(element == 0 ? width : -1));
      out_.write(little_endian_int(labelled));
      out_.write(little_endian_int(0));
      out_.write(little_endian_int(format));
      out_.write(little_endian_int(format));
      out_.write(name);
      if (!labelled) continue;
      std::string label = entry.VLabel;
      // The length goes out before the padding: a label of 5 characters is announced as 5 and
      // takes 8 bytes.
      out_.write(little_endian_int(static_cast<std::int32_t>(label.size())));
      label.resize((label.size() + 3) / 4 * 4, ' ');
      out_.write(label);
    }
  }
  out_.write(little_endian_int(999));
  out_.write(little_endian_int(0));
}

void SystemWriter::write_header(Index elements, Index cases) {
  std::string header = "$FL2@(#)SPSS DATA FILE. SAV FILE CREATED BY ZUB.";
  header.resize(64, ' ');
  header += little_endian_int(2);  // the layout code
  header += little_endian_int(static_cast<std::int32_t>(elements));
  header += little_endian_int(1);  // compressed
  header += little_endian_int(0);  // no weight variable
  header += little_endian_int(static_cast<std::int32_t>(cases));
  header += little_endian_double(bias);
  header += creation_date_and_time();
  header.append(64 + 3, ' ');  // no label, and the padding
  out_.write(header);
}

void SystemWriter::value(double number) {
  // Whole numbers from -99 to 151 fit into the code, so 5 becomes 105. Others, such as 2.5 or 152,
  // follow as 8 bytes, and so does a NaN, which equals nothing.
  if (number == std::trunc(number) && number >= 1 - bias && number <= end_of_data - 1 - bias) {
    add(static_cast<unsigned char>(number + bias));
  } else {
    add(element_follows, little_endian_double(number));
  }
}

void SystemWriter::text(std::string_view characters) {
  // Takes at most 8 characters, so a longer string has to come in pieces; a short or empty piece
  // is filled with blanks.
  std::string element(characters.substr(0, element_size));
  element.resize(element_size, ' ');
  add(element_follows, element);
}

void SystemWriter::add(unsigned char code, std::string_view element) {
  codes_[codes_used_++] = code;
  // The codes of a block stand before its elements in the file, so the elements wait here until
  // the eighth code is known.
  elements_ += element;
  if (codes_used_ == 8) flush_block();
}

void SystemWriter::flush_block() {
  out_.write({reinterpret_cast<const char*>(codes_.data()), codes_.size()});
  out_.write(elements_);
  elements_.clear();
  codes_used_ = 0;
}

void SystemWriter::finish() {
  // When the last value has just filled a block, nothing is open and the data ends without an end
  // code.
  if (codes_used_ == 0) return;
  while (codes_used_ < 8) codes_[codes_used_++] = end_of_data;
  flush_block();
}

}  // namespace zub
