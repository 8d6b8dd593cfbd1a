#pragma once

// The checksum that a zoo directory entry keeps of its member's unpacked data: CRC-16 with the polynomial
// x^16 + x^15 + x^2 + 1, bits taken least significant first, starting from 0.

#include <cstdint>
#include <string_view>

namespace zub::zoo {

class Crc16 {
 public:
  /// Adds `bytes` to the data checked so far.
  void add(std::string_view bytes);

  std::uint16_t value() const { return value_; }

 private:
  std::uint16_t value_ = 0;
};

}  // namespace zub::zoo
