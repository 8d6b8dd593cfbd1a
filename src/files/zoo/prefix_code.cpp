/*
 * Turns a list of code lengths into a prefix code and decodes symbols with it. Codes of up to
 * table_bits_ bits are found by one table lookup, longer ones by trying each length in turn.
 * build() or single() must have succeeded before decode() is called.
 */
#include "files/zoo/prefix_code.h"

namespace zub::zoo {

bool PrefixCode::build(std::span<const unsigned char> lengths, int table_bits) {
  single_ = false;
  table_bits_ = table_bits;
  count_.fill(0);
  for (const unsigned char length : lengths) {
    if (length > longest) return false;
    ++count_[length];
  }
  count_[0] = 0;
  std::uint32_t room = 0;  // the share of all codes that are used, in units of 2^-16
  // Lengths 1, 2, 2 give 32768 + 16384 + 16384 = 65536, a complete code.
  for (int length = 1; length <= longest; ++length) room += count_[length] << (longest - length);
  // Completeness keeps the table indexes below in range and gives every bit pattern a symbol.
  if (room != 1U << longest) return false;

  unsigned code = 0;
  unsigned index = 0;
  for (int length = 1; length <= longest; ++length) {
    first_[length] = code;
    index_[length] = index;
    // Lengths 1, 2, 2 get the codes 0, 10 and 11: first_[2] is (0 + 1) << 1 = 2.
    code = (code + count_[length]) << 1;
    index += count_[length];
  }
  symbols_.assign(index, 0);
  table_.assign(std::size_t{1} << table_bits, Entry{});
  std::array<unsigned, longest + 1> next = index_;
  for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) continue;
    const unsigned position = next[length]++;
    symbols_[position] = static_cast<std::uint16_t>(symbol);
    // The table entry keeps length 0, which sends decode() to its search by length.
    if (length > table_bits) continue;
    const unsigned symbol_code = first_[length] + (position - index_[length]);
    // Every index that begins with the code gets the symbol: with 8 table bits, code 10 fills 128
    // to 191.
    const std::size_t start = std::size_t{symbol_code} << (table_bits - length);
    const std::size_t span = std::size_t{1} << (table_bits - length);
    for (std::size_t i = start; i < start + span; ++i) {
      table_[i] = {static_cast<std::uint16_t>(symbol), static_cast<std::uint8_t>(length)};
    }
  }
  return true;
}

void PrefixCode::single(unsigned symbol) {
  single_ = true;
  table_.assign(1, {static_cast<std::uint16_t>(symbol), 0});
}

unsigned PrefixCode::decode(HighBitsFirst& bits) const {
  // A lone symbol takes no bits from the input.
  if (single_) return table_[0].symbol;
  const unsigned next = bits.peek();
  if (const Entry& entry = table_[next >> (longest - table_bits_)]; entry.length > 0) {
    bits.skip(entry.length);
    return entry.symbol;
  }
  for (int length = table_bits_ + 1; length <= longest; ++length) {
    const unsigned code = next >> (longest - length);
    // A code below first_ wraps to a huge unsigned value, so one comparison tests both bounds.
    if (code - first_[length] < count_[length]) {
      bits.skip(length);
      return symbols_[index_[length] + code - first_[length]];
    }
  }
  return 0;  // not reached: the code is complete
}

}  // namespace zub::zoo
