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

}  // namespace detail

/// The length of the number at `text`, if it is a short one; otherwise anything from 1 to 9.
inline unsigned short_number_length(const char* text) {
  using namespace detail;
  if (text[1] < '-') return 1;
  const std::uint64_t rest = load_characters(text + 1);
  const std::uint64_t foreign = bytes_above(rest, '9') | (bytes_above(rest, '-' - 1) ^ in_every_byte(0x80));
  return 1 + std::countr_zero(foreign) / 8U;
}

/// The value of the first `length` characters; nothing unless they are a short number. The digits and the
/// power of ten are exact, so their quotient is correctly rounded.
inline std::optional<double> short_number(const char* text, std::size_t length) {
  using namespace detail;
  static constexpr std::array<double, 8> divisor_for_point_at = {1e7, 1e6, 1e5, 1e4, 1e3, 1e2, 1e1, 1};

  if (length == 1 && is_digit(*text)) return *text - '0';
  const int negative = *text == '-';
  length -= negative;
  if (length < 1 || length > 8) return std::nullopt;
  const std::uint64_t bytes = (load_characters(text + negative) ^ in_every_byte('0')) << (64 - 8 * length);
  const std::uint64_t point = bytes_above(bytes, 9) >> 7;  // 1 in the byte that is no digit
  const std::uint64_t has_point = point != 0;
  const std::uint64_t point_byte = point * 0xFF;
  if ((point & (point - 1)) != 0 || (bytes & point_byte) != point * ('.' ^ '0') || length == has_point) {
    return std::nullopt;
  }
  const std::uint64_t whole_part = point - has_point;
  const std::uint64_t digits = ((bytes & whole_part) << 8) | (bytes & ~(whole_part | point_byte));
  const int point_at = std::countr_zero(point | std::uint64_t{1} << 63) / 8;
  return static_cast<double>(joined_digits(digits) * (1 - 2 * negative)) / divisor_for_point_at[point_at];
}

}  // namespace zub
