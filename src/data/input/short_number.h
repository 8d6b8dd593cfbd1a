#pragma once

// The quick way to read the numbers that fill most data files: up to seven digits, with or without a minus
// sign and a decimal point. Eight characters are treated at once as the bytes of one integer, so that no
// branch depends on the sign or the length of a number, which the processor could not predict.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace zub {

/// `read_short_number` looks at this many characters, however short the number is.
inline constexpr std::size_t short_number_reach = 10;

struct ShortNumber {
  double value;
  const char* end;  ///< the first character that was not read; null when there is no digit
};

namespace detail {

constexpr std::uint64_t in_every_byte(std::uint8_t byte) { return 0x0101010101010101U * byte; }

/// Eight characters, the first in the lowest byte.
inline std::uint64_t load_characters(const char* text) {
  std::uint64_t word;
  std::memcpy(&word, text, sizeof word);
  return std::endian::native == std::endian::little ? word : __builtin_bswap64(word);
}

/// The number whose eight digits are the bytes of `digits`: neighbours are joined to two, four and eight.
constexpr std::int64_t joined_digits(std::uint64_t digits) {
  digits = ((digits * (10 << 8 | 1)) >> 8) & 0x00FF00FF00FF00FFU;
  digits = ((digits * (100 << 16 | 1)) >> 16) & 0x0000FFFF0000FFFFU;
  return static_cast<std::int64_t>((digits * (std::uint64_t{10000} << 32 | 1)) >> 32);
}

}  // namespace detail

/// Reads as much of the number at `text` as fits into seven characters behind the sign; the caller must
/// check that the field ends there. The digits and the power of ten are exact, so their quotient is
/// correctly rounded.
inline ShortNumber read_short_number(const char* text) {
  using namespace detail;
  static constexpr std::array<double, 8> powers_of_ten = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
  constexpr std::uint64_t last_byte = std::uint64_t{0x80} << 56;

  const std::int64_t negative = *text == '-';
  text += negative;
  const std::uint64_t bytes = load_characters(text) ^ in_every_byte('0');
  const std::uint64_t above_nine = ((bytes + in_every_byte(0x7F - 9)) | bytes) & in_every_byte(0x80);
  const unsigned whole_digits = std::countr_zero(above_nine | last_byte) / 8U;
  const unsigned has_point = (text[whole_digits] == '.') & (whole_digits < 7);
  const unsigned length = std::countr_zero((above_nine & (above_nine - has_point)) | last_byte) / 8U;
  const unsigned digit_count = length - has_point;
  if (digit_count == 0) return {0, nullptr};

  const std::uint64_t before_point = (std::uint64_t{1} << 8 * whole_digits) - 1;
  const std::uint64_t digits = (bytes & before_point) | ((bytes >> 8) & ~before_point);
  const std::int64_t units = joined_digits(digits << (64 - 8 * digit_count)) * (1 - 2 * negative);
  return {static_cast<double>(units) / powers_of_ten[digit_count - whole_digits], text + length};
}

}  // namespace zub
