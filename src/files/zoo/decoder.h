#pragma once

// The decompressors of the zoo format. Each gives a member's data chunk by chunk.

#include <memory>
#include <string>

#include "files/zoo/packed_input.h"

namespace zub::zoo {

enum class Step {
  more,     ///< a chunk was appended
  end,      ///< the data are complete
  invalid,  ///< they end too early or break the rules of the method
};

class Decoder {
 public:
  virtual ~Decoder() = default;

  /// Appends the next chunk to `out`.
  virtual Step decode(std::string& out) = 0;
};

/// LZD (method 1): LZW with codes of 9 to 13 bits, least significant bit first.
std::unique_ptr<Decoder> lzd(PackedInput& input);

/// LZH (method 2): LZ77 over an 8 KB window with static Huffman codes in blocks; `size` is the packed size.
std::unique_ptr<Decoder> lzh_decode(PackedInput& input, std::int64_t size);

}  // namespace zub::zoo
