#include "files/zoo/checksum.h"

#include <array>

namespace zub::zoo {
namespace {

/// The polynomial with its bits reversed, as the low bit comes first.
constexpr std::uint16_t reversed_polynomial = 0xA001;

/// The remainder of each byte value, so that a byte is taken in one step instead of eight.
constexpr std::array<std::uint16_t, 256> byte_remainders = [] {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned remainder = byte;
    for (int bit = 0; bit < 8; ++bit) {
      remainder = (remainder & 1) != 0 ? remainder >> 1 ^ reversed_polynomial : remainder >> 1;
    }
    table[byte] = static_cast<std::uint16_t>(remainder);
  }
  return table;
}();

}  // namespace

void Crc16::add(std::string_view bytes) {
  unsigned value = value_;
  for (const char byte : bytes)
    value = value >> 8 ^ byte_remainders[(value ^ static_cast<unsigned char>(byte)) & 0xff];
  value_ = static_cast<std::uint16_t>(value);
}

}  // namespace zub::zoo
