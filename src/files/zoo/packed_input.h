#pragma once

// The packed bytes of one member, and the two orders in which the decoders take bits from them. Nothing
// beyond the member's packed size is read.

#include <cstdint>
#include <optional>
#include <string>

#include "base/files.h"

namespace zub::zoo {

class PackedInput {
 public:
  PackedInput(InputFile& archive, std::int64_t offset, std::int64_t size)
      : archive_(archive), position_(offset), left_(size) {}

  /// The next byte, or nothing when the packed data are used up or cannot be read.
  std::optional<unsigned char> next() {
    if (next_ == std::ssize(buffer_) && !refill()) return std::nullopt;
    return static_cast<unsigned char>(buffer_[next_++]);
  }

 private:
  bool refill();

  InputFile& archive_;
  std::int64_t position_;  ///< of the next byte that is not in the buffer
  std::int64_t left_;      ///< bytes not yet in the buffer
  std::string buffer_;
  Index next_ = 0;
};

/// Codes whose least significant bit comes first.
class LowBitsFirst {
 public:
  explicit LowBitsFirst(PackedInput& input) : input_(input) {}

  /// The next code of `count` bits (at most 24); nothing when the packed data end first.
  std::optional<unsigned> take(int count) {
    while (held_ < count) {
      const std::optional<unsigned char> byte = input_.next();
      if (!byte) return std::nullopt;
      bits_ |= std::uint32_t{*byte} << held_;
      held_ += 8;
    }
    const unsigned code = bits_ & ((1U << count) - 1);
    bits_ >>= count;
    held_ -= count;
    return code;
  }

 private:
  PackedInput& input_;
  std::uint32_t bits_ = 0;
  int held_ = 0;
};

/// Codes whose most significant bit comes first. One may look at the next 16 bits also near the end of the
/// data, where zeros stand behind them; only taking bits that are not there is an overrun.
class HighBitsFirst {
 public:
  HighBitsFirst(PackedInput& input, std::int64_t size) : input_(input), data_bits_(8 * size) { fill(); }

  /// The next 16 bits, without taking them.
  unsigned peek() const { return bits_ >> 16; }

  /// Takes up to 16 bits.
  void skip(int count) {
    bits_ <<= count;
    filled_ -= count;
    taken_ += count;
    fill();
  }

  /// Takes up to 16 bits and returns them.
  unsigned take(int count) {
    if (count == 0) return 0;
    const unsigned code = bits_ >> (32 - count);
    skip(count);
    return code;
  }

  /// Whether bits were taken that the packed data do not hold.
  bool overrun() const { return taken_ > data_bits_; }

 private:
  void fill() {
    for (; filled_ <= 24; filled_ += 8) bits_ |= std::uint32_t{input_.next().value_or(0)} << (24 - filled_);
  }

  PackedInput& input_;
  std::int64_t data_bits_;
  std::int64_t taken_ = 0;
  std::uint32_t bits_ = 0;  ///< the next bits, from the top
  int filled_ = 0;          ///< how many of them there are
};

}  // namespace zub::zoo
