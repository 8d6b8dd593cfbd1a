/*
 * Looks up releases by their first byte, sizes fields by their type byte and assembles numbers
 * from file bytes in either order, with field_bits as the common base of the number readers.
 */
#include "files/stata/format.h"

#include <algorithm>
#include <bit>

namespace zub::stata {

std::optional<Release> find_release(unsigned char code) {
  const auto found = std::ranges::find(releases, code, &Release::code);
  if (found == std::end(releases)) return std::nullopt;
  return *found;
}

std::optional<int> string_length(unsigned char type) {
  switch (type) {
    case byte_type:
    case int_type:
    case long_type:
    case float_type:
    case double_type: return 0;
    default: break;
  }
  // The letters of the numeric types all lie below 127, so they cannot clash with strings: 128 is
  // one byte wide, 255 is 128 wide, and 127 itself is no type.
  if (type > string_type_base) return type - string_type_base;
  return std::nullopt;
}

std::uint64_t field_bits(const char* at, int size, ByteOrder HILO) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) {
    // The most significant byte is taken first: the bytes 01 02 give 0x0201 = 513 with low_first
    // and 258 otherwise.
    const int from = HILO == ByteOrder::low_first ? size - 1 - i : i;
    value = value << 8 | static_cast<unsigned char>(at[from]);
  }
  return value;
}

float st_getf(const char* at, ByteOrder HILO) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(field_bits(at, 4, HILO)));
}

double st_getd(const char* at, ByteOrder HILO) { return std::bit_cast<double>(field_bits(at, 8, HILO)); }

int value_size(unsigned char type) {
  switch (type) {
    case byte_type: return 1;
    case int_type: return 2;
    case long_type:
    case float_type: return 4;
    case double_type: return 8;
    default: return std::max(string_length(type).value_or(0), 0);
  }
}

}  // namespace zub::stata
