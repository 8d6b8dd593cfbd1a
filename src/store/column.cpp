/*
 * Converts between doubles and the packed bytes of a column, according to its storage code. A
 * float within range is stored inline by the header; other numbers reach put_other, whose
 * converters to_integer, to_float and to_bit add to unfit_ what the code cannot hold. The block
 * versions of read and write test for the float code once, before their loops. Text goes straight
 * to and from the bytes and is never counted.
 */
#include "store/column.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/conversion.h"

namespace zub {
namespace {

/// What the integer codes take their low bits from: the value truncated toward zero, or the lowest 32-bit
/// integer for not-a-number and for a truncation beyond 32 bits.
std::int32_t truncated(double value) {
  return checked_int<std::int32_t>(value).value_or(std::numeric_limits<std::int32_t>::min());
}

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

/// The largest float plus half of its last place: from here on a double rounds to an infinity.
constexpr double float_overflow = 0x1.ffffffp127;

/// `value` rounded to the nearest float as IEEE 754 rounds, without leaving the range of the float type.
float nearest_float(double value) {
  // Casting a finite double beyond the float range is undefined, so only values within it,
  // infinities and not-a-number are cast; the rest get their bound by comparison.
  if (std::abs(value) <= largest_float || !std::isfinite(value)) return static_cast<float>(value);
  // The limit itself already becomes an infinity, because a tie rounds to the even neighbour and
  // the largest float is odd in its last place.
  const float bound = std::abs(value) < float_overflow ? std::numeric_limits<float>::max()
                                                       : std::numeric_limits<float>::infinity();
  return value < 0 ? -bound : bound;
}

}  // namespace

std::optional<StorageCode> storage_code(int number) {
  // The lowest int is no string code, since its width would not fit an int.
  const bool is_string = number < 0 && number != std::numeric_limits<int>::min();
  if (is_string || (number >= 0 && number <= 2) || number == 4 || number == 5 || number == 8) {
    return static_cast<StorageCode>(number);
  }
  return std::nullopt;
}

Index get_slen(StorageCode code, Index rows) {
  switch (code) {
    // There is always at least one bit to spare: 7 rows take 1 byte, 8 rows take 2 and no rows
    // still take 1.
    case StorageCode::bit: return rows / 8 + 1;
    case StorageCode::int8: return rows;
    case StorageCode::int16: return cell_count(rows, 2);
    case StorageCode::float32:
    case StorageCode::int32: return cell_count(rows, 4);
    case StorageCode::float64: return cell_count(rows, 8);
  }
  // String codes match no case above and end up here, with one byte for each character.
  return cell_count(rows, string_width(code));
}

double as_stored(StorageCode code, double value) {
  // A trip through a real one-row column gives the same rounding, cutting and string result as put
  // and get.
  Column column(code, 1);
  column.put(0, value);
  return column.get(0);
}

Column Column::constant(double value) {
  Column column(StorageCode::float64, 1);
  // With this flag set, get and put_other use cell 0 for every row, and resize leaves the single
  // cell alone.
  column.is_constant_ = true;
  column.put(0, value);
  return column;
}

void Column::resize(Index rows) {
  if (is_constant_) return;
  const Index length = get_slen(code_, rows);
  bytes_.reserve(length);
  bytes_.resize(length);
  bytes_.shrink_to_fit();
}

template <class Integer>
Integer Column::to_integer(double value) {
  // Both bounds are exclusive, so that fractions which truncate into the range pass. For int8 they
  // are -129 and 128: 127.9 is stored as 127 and -128.5 as -128, while 300 is counted and keeps
  // its low byte, 44. Not-a-number fails both comparisons and is counted too.
  constexpr double below = static_cast<double>(std::numeric_limits<Integer>::min()) - 1;
  constexpr double above = static_cast<double>(std::numeric_limits<Integer>::max()) + 1;
  if (value > below && value < above) [[likely]]
    return static_cast<Integer>(value);
  ++unfit_;
  return static_cast<Integer>(truncated(value));  // the low bits
}

float Column::to_float(double value) {
  if (std::abs(value) <= largest_float) [[likely]]
    return static_cast<float>(value);
  // Infinities and not-a-number are values a float can hold, and a number just above the largest
  // float rounds back to it; none of these count.
  unfit_ += std::isfinite(value) && std::abs(value) >= float_overflow;
  return nearest_float(value);
}

bool Column::to_bit(double value) {
  // Truncation decides: -0.5 and 0.9 clear the bit, 1.9 sets it.
  if (value > -1 && value < 2) [[likely]]
    return value >= 1;
  ++unfit_;
  // Beyond 0 and 1 the bit is set, also for not-a-number, which truncated turns into the lowest
  // integer.
  return truncated(value) != 0;
}

void Column::put_other(Index row, double value) {
  // A string code matches no case, so the number is dropped without being counted.
  switch (code_) {
    case StorageCode::float32: return store(row, to_float(value));
    case StorageCode::float64: return store(is_constant_ ? 0 : row, value);
    case StorageCode::int32: return store(row, to_integer<std::int32_t>(value));
    case StorageCode::int16: return store(row, to_integer<std::int16_t>(value));
    case StorageCode::int8: return store(row, to_integer<std::int8_t>(value));
    case StorageCode::bit: {
      // Eight rows share a byte, so the other seven bits are read first and written back. Row 10
      // is in byte 1 under the mask 0x20.
      const unsigned others = load<std::uint8_t>(row / 8) & ~BMsk(row);
      return store(row / 8, static_cast<std::uint8_t>(to_bit(value) ? others | BMsk(row) : others));
    }
  }
}

// Most columns hold floats, so those get loops without a branch.

void Column::read(Index first, std::span<double> values) const {
  if (code_ == StorageCode::float32) {
    for (Index i = 0; i < std::ssize(values); ++i) values[i] = load<float>(first + i);
  } else {
    for (Index i = 0; i < std::ssize(values); ++i) values[i] = get(first + i);
  }
}

void Column::read(std::span<const int> rows, std::span<double> values) const {
  if (code_ == StorageCode::float32) {
    for (Index i = 0; i < std::ssize(rows); ++i) values[i] = load<float>(rows[i]);
  } else {
    for (Index i = 0; i < std::ssize(rows); ++i) values[i] = get(rows[i]);
  }
}

void Column::read(std::span<const int> rows, std::span<float> values) const {
  for (Index i = 0; i < std::ssize(rows); ++i) values[i] = load<float>(rows[i]);
}

void Column::write(Index first, std::span<const double> values) {
  if (code_ == StorageCode::float32) {
    for (Index i = 0; i < std::ssize(values); ++i) store(first + i, to_float(values[i]));
  } else {
    for (Index i = 0; i < std::ssize(values); ++i) put(first + i, values[i]);
  }
}

std::string_view Column::get_text(Index row) const {
  const Index width = string_width(code_);
  // A numeric code has width 0, which makes the field empty here and lets put_text write nothing.
  const auto field = bytes().subspan(row * width, width);
  return {reinterpret_cast<const char*>(field.data()), field.size()};
}

void Column::put_text(Index row, std::string_view text) {
  const Index width = string_width(code_);
  const auto field = bytes().subspan(row * width, width);
  const auto kept = std::as_bytes(std::span(text.substr(0, width)));
  // The copy returns where the text ended, and blanks fill the rest: "ab" in a field of 4 becomes
  // "ab" and two blanks.
  std::fill(std::copy(kept.begin(), kept.end(), field.begin()), field.end(), std::byte{' '});
}

}  // namespace zub
