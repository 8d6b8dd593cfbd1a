// LZH: literal bytes and matches of 3 to 256 bytes within the last 8 KB, in blocks that each bring their own
// prefix codes for the characters and lengths, for the positions, and for the lengths of the first code.

#include <array>

#include "files/zoo/decoder.h"
#include "files/zoo/prefix_code.h"

namespace zub::zoo {
namespace {

constexpr int window_bits = 13;
constexpr unsigned window_size = 1U << window_bits;
constexpr unsigned window_mask = window_size - 1;

constexpr unsigned least_match = 3;
constexpr int character_symbols = 256 + 256 - least_match + 1;  ///< bytes, then the match lengths
constexpr int position_symbols = window_bits + 1;
constexpr int length_symbols = 16 + 3;  ///< the code lengths 0 to 16 and the runs of zeros

constexpr int character_count_bits = 9;
constexpr int position_count_bits = 4;
constexpr int length_count_bits = 5;
constexpr int character_table_bits = 12;
constexpr int small_table_bits = 8;

/// After this many code lengths of the length code, a run of zeros may follow.
constexpr int zeros_after = 3;

class LzhDecoder final : public Decoder {
 public:
  LzhDecoder(PackedInput& input, std::int64_t size) : bits_(input, size) {}

  Step decode(std::string& out) override;

 private:
  /// The next symbol of the character code, beginning a new block where one is due; nothing at the end of
  /// the data or for a block that does not decode.
  std::optional<unsigned> next_character();

  bool read_block_codes();
  bool read_lengths(PrefixCode& code, int symbols, int count_bits, int zeros_after);
  bool read_character_lengths();

  void put(std::string& out, char byte) {
    window_[written_++ & window_mask] = byte;
    out += byte;
  }

  HighBitsFirst bits_;
  PrefixCode characters_;
  PrefixCode positions_;  ///< also the code of the code lengths, while they are read
  unsigned block_left_ = 0;
  std::array<char, window_size> window_{};
  std::uint64_t written_ = 0;
  unsigned copy_left_ = 0;  ///< bytes of a match that are still to be copied
  std::uint64_t copy_from_ = 0;
  bool ended_ = false;
  bool invalid_ = false;
};

bool LzhDecoder::read_lengths(PrefixCode& code, int symbols, int count_bits, int zeros_after) {
  const unsigned count = bits_.take(count_bits);
  if (count == 0) {
    const unsigned symbol = bits_.take(count_bits);
    code.single(symbol);
    return symbol < static_cast<unsigned>(symbols);
  }
  if (count > static_cast<unsigned>(symbols)) return false;
  std::array<unsigned char, length_symbols> lengths{};
  unsigned i = 0;
  while (i < count) {
    // Lengths below 7 take 3 bits; 7 and more are 111 followed by a 1 for each further step and a 0.
    unsigned length = bits_.peek() >> 13;
    if (length == 7) {
      for (unsigned mask = 1U << 12; mask != 0 && (bits_.peek() & mask) != 0; mask >>= 1) ++length;
    }
    bits_.skip(length < 7 ? 3 : static_cast<int>(length) - 3);
    if (length > PrefixCode::longest) return false;
    lengths[i++] = static_cast<unsigned char>(length);
    if (static_cast<int>(i) == zeros_after) {
      for (unsigned zeros = bits_.take(2); zeros > 0; --zeros) {
        if (static_cast<int>(i) >= symbols) return false;
        lengths[i++] = 0;
      }
    }
  }
  return code.build(std::span(lengths).first(symbols), small_table_bits);
}

bool LzhDecoder::read_character_lengths() {
  const unsigned count = bits_.take(character_count_bits);
  if (count == 0) {
    const unsigned symbol = bits_.take(character_count_bits);
    characters_.single(symbol);
    return symbol < character_symbols;
  }
  if (count > character_symbols) return false;
  std::array<unsigned char, character_symbols> lengths{};
  unsigned i = 0;
  while (i < count) {
    const unsigned symbol = positions_.decode(bits_);
    if (symbol > 2) {
      lengths[i++] = static_cast<unsigned char>(symbol - 2);
      continue;
    }
    // Runs of zeros: 1, 3 to 18, or 20 to 531 of them.
    unsigned zeros = symbol == 0   ? 1
                     : symbol == 1 ? bits_.take(4) + 3
                                   : bits_.take(character_count_bits) + 20;
    if (zeros > character_symbols - i) return false;
    for (; zeros > 0; --zeros) lengths[i++] = 0;
  }
  return characters_.build(lengths, character_table_bits);
}

bool LzhDecoder::read_block_codes() {
  return read_lengths(positions_, length_symbols, length_count_bits, zeros_after) &&
         read_character_lengths() && read_lengths(positions_, position_symbols, position_count_bits, -1);
}

std::optional<unsigned> LzhDecoder::next_character() {
  if (block_left_ == 0) {
    block_left_ = bits_.take(16);
    if (block_left_ == 0) {
      ended_ = true;
      return std::nullopt;
    }
    if (!read_block_codes()) {
      invalid_ = true;
      return std::nullopt;
    }
  }
  --block_left_;
  return characters_.decode(bits_);
}

Step LzhDecoder::decode(std::string& out) {
  if (invalid_) return Step::invalid;
  std::size_t produced = 0;
  while (produced < window_size) {
    if (copy_left_ > 0) {
      put(out, window_[copy_from_++ & window_mask]);
      --copy_left_;
      ++produced;
      continue;
    }
    if (ended_) break;
    const std::optional<unsigned> symbol = next_character();
    if (invalid_ || bits_.overrun()) return Step::invalid;
    if (!symbol) break;
    if (*symbol < 256) {
      put(out, static_cast<char>(*symbol));
      ++produced;
      continue;
    }
    unsigned distance = positions_.decode(bits_);
    if (distance > 0) distance = (1U << (distance - 1)) + bits_.take(static_cast<int>(distance) - 1);
    if (bits_.overrun() || distance >= written_) return Step::invalid;
    copy_left_ = *symbol - 256 + least_match;
    copy_from_ = written_ - distance - 1;
  }
  return produced > 0 ? Step::more : Step::end;
}

}  // namespace

std::unique_ptr<Decoder> lzh_decode(PackedInput& input, std::int64_t size) {
  return std::make_unique<LzhDecoder>(input, size);
}

}  // namespace zub::zoo
