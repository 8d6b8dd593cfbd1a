#pragma once

// The quick way to read the numbers that fill most data files: a minus sign or none, and then up to eight
// digits and decimal points. Eight characters are treated at once as the bytes of one integer, so that no
// branch depends on the sign or the length of a number, which the processor could not predict. Only single
// digits take a way of their own: they tend to fill whole columns.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/scanner.h"

namespace zub {

/// The functions below look at this many characters, however short the number is.
inline constexpr std::size_t short_number_reach = 10;

namespace detail {

constexpr std::uint64_t in_every_byte(std::uint8_t byte) { return 0x0101010101010101U * byte; }

/// Eight characters, the first in the lowest byte.
inline std::uint64_t load_characters(const char* text) {
  std::uint64_t word;
  std::memcpy(&word, text, sizeof word);
  return std::endian::native == std::endian::little ? word : __builtin_bswap64(word);
}

/// The highest bit of each byte that exceeds `limit`, which is below 128.
constexpr std::uint64_t bytes_above(std::uint64_t bytes, std::uint8_t limit) {
  return (((bytes & in_every_byte(0x7F)) + in_every_byte(0x7F - limit)) | bytes) & in_every_byte(0x80);
}

/// The number whose eight digits are the bytes of `digits`: neighbours are joined to two, four and eight.
constexpr std::int64_t joined_digits(std::uint64_t digits) {
  digits = ((digits * (10 << 8 | 1)) >> 8) & 0x00FF00FF00FF00FFU;
  digits = ((digits * (100 << 16 | 1)) >> 16) & 0x0000FFFF0000FFFFU;
  return static_cast<std::int64_t>((digits * (std::uint64_t{10000} << 32 | 1)) >> 32);
}

/// The highest bit of each byte that differs from `byte`, and other bits that mean nothing.
constexpr std::uint64_t bytes_unequal(std::uint64_t bytes, std::uint8_t byte) {
  const std::uint64_t zero_where_equal = bytes ^ in_every_byte(byte);
  return ((zero_where_equal & in_every_byte(0x7F)) + in_every_byte(0x7F)) | zero_where_equal;
}

/// The value of a short number whose digits and point, each minus '0', fill the highest `length` bytes of
/// `bytes`; `point` holds 1 in the byte of the point, if there is one. The digits and the power of ten are
/// exact, so their quotient is correctly rounded.
inline double digits_over_power_of_ten(std::uint64_t bytes, std::uint64_t point, bool negative) {
  static constexpr std::array<double, 8> divisor_for_point_at = {1e7, 1e6, 1e5, 1e4, 1e3, 1e2, 1e1, 1};
  const std::uint64_t has_point = point != 0;
  const std::uint64_t whole_part = point - has_point;
  const std::uint64_t up_to_fraction = (point << 8) - has_point;  // the whole part and the point
  const std::uint64_t digits = ((bytes & whole_part) << 8) | (bytes & ~up_to_fraction);
  const int point_at = std::countr_zero(point | std::uint64_t{1} << 63) / 8;
  return static_cast<double>(joined_digits(digits) * (1 - 2 * std::int64_t{negative})) /
         divisor_for_point_at[point_at];
}

}  // namespace detail

/// The value of the first `length` characters; nothing unless they are a short number.
inline std::optional<double> short_number(const char* text, std::size_t length) {
  using namespace detail;
  if (length == 1 && is_digit(*text)) return *text - '0';
  const bool negative = *text == '-';
  length -= negative;
  if (length < 1 || length > 8) return std::nullopt;
  const std::uint64_t bytes = (load_characters(text + negative) ^ in_every_byte('0')) << (64 - 8 * length);
  const std::uint64_t point = bytes_above(bytes, 9) >> 7;  // 1 in the byte that is no digit
  if ((point & (point - 1)) != 0 || (bytes & (point * 0xFF)) != point * ('.' ^ '0') ||
      length == (point != 0)) {
    return std::nullopt;
  }
  return digits_over_power_of_ten(bytes, point, negative);
}

/// A short number at the start of a text, and the characters it takes.
struct LeadingNumber {
  double value;
  unsigned length;
};

namespace detail {

/// `leading_short_number` where a sign and seven digits and points, or eight without a sign, fill the
/// first load: the end of the number lies in a second one.
inline std::optional<LeadingNumber> long_leading_number(const char* text, bool negative) {
  const char* const after_sign = text + negative;
  const std::uint64_t rest = load_characters(after_sign) ^ in_every_byte('0');
  const unsigned rest_length = std::countr_zero(bytes_above(rest, 9) & bytes_unequal(rest, '.' ^ '0')) / 8;
  if (rest_length == 8 && (is_digit(after_sign[8]) || after_sign[8] == '.')) return std::nullopt;
  const std::optional<double> value = short_number(text, negative + rest_length);
  if (!value) return std::nullopt;
  return LeadingNumber{*value, negative + rest_length};
}

}  // namespace detail

/// The short number that `text` begins with, if the character behind it is neither a digit nor a point:
/// a minus sign or none, and up to eight digits and points.
///
/// Where a record is read field by field, the start of each field waits for the end of the one before, so
/// the end is found from one load of eight characters and a few operations on them, which the sign does not
/// wait for; the value is computed beside that. Only numbers that fill the load need a second look.
inline std::optional<LeadingNumber> leading_short_number(const char* text) {
  using namespace detail;
  if (text[1] < '-' && is_digit(*text)) return LeadingNumber{static_cast<double>(*text - '0'), 1};
  const std::uint64_t characters = load_characters(text);
  const bool negative = (characters & 0xFF) == '-';
  const std::uint64_t bytes = characters ^ in_every_byte('0');
  // Without the highest bit of the first byte where that holds the sign.
  const std::uint64_t no_digits = bytes_above(bytes, 9) - (std::uint64_t{negative} << 7);
  const unsigned length = std::countr_zero(no_digits & bytes_unequal(bytes, '.' ^ '0')) / 8;  // with the sign
  if (length == 8) [[unlikely]]
    return long_leading_number(text, negative);
  const unsigned digits_and_point = length - negative;
  if (digits_and_point == 0) return std::nullopt;
  // The number fills the highest bytes, where the characters that are no digits are points. A point alone
  // would lie in the highest one.
  const unsigned unused_bits = 64 - 8 * length;
  const std::uint64_t point = (no_digits << unused_bits) >> 7;  // 1 in the byte of the point
  if ((point & (point - 1)) != 0 || digits_and_point == (point >> 56)) return std::nullopt;
  // The sign becomes a leading zero.
  const std::uint64_t digits = (bytes - std::uint64_t{negative} * ('-' ^ '0')) << unused_bits;
  return LeadingNumber{digits_over_power_of_ten(digits, point, negative), length};
}

}  // namespace zub
