#pragma once

// A canonical prefix code, given by the length of each symbol's code and read most significant bit first:
// shorter codes come before longer ones, and codes of one length in the order of their symbols.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "files/zoo/packed_input.h"

namespace zub::zoo {

class PrefixCode {
 public:
  static constexpr int longest = 16;

  /// From the code lengths, 0 for a symbol that does not occur; false unless they make a complete code.
  /// Codes of up to `table_bits` bits are found through one table look-up.
  [[nodiscard]] bool build(std::span<const unsigned char> lengths, int table_bits);

  /// A code of one symbol that takes no bits.
  void single(unsigned symbol);

  unsigned decode(HighBitsFirst& bits) const;

 private:
  struct Entry {
    std::uint16_t symbol = 0;
    std::uint8_t length = 0;  ///< 0 for codes longer than the table
  };

  int table_bits_ = 0;
  bool single_ = false;
  std::vector<Entry> table_;
  std::array<unsigned, longest + 1> count_{};  ///< codes of each length
  std::array<unsigned, longest + 1> first_{};  ///< the first code of each length
  std::array<unsigned, longest + 1> index_{};  ///< where the symbols of each length begin in `symbols_`
  std::vector<std::uint16_t> symbols_;         ///< by code length, then by symbol
};

}  // namespace zub::zoo
