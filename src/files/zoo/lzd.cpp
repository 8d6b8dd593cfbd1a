// LZD: each code stands for a string of the table, which grows by one entry with every code: the string of
// the code before, followed by the first character of the current one.

#include <vector>

#include "files/zoo/decoder.h"

namespace zub::zoo {
namespace {

constexpr unsigned clear_code = 256;
constexpr unsigned end_code = 257;
constexpr unsigned first_free = 258;
constexpr int least_bits = 9;
constexpr int most_bits = 13;
constexpr unsigned table_size = 1U << most_bits;

/// A chunk ends with the first string that brings it beyond this many bytes.
constexpr std::size_t chunk_size = 4090;

class LzdDecoder final : public Decoder {
 public:
  explicit LzdDecoder(PackedInput& input) : bits_(input), prefix_(table_size), suffix_(table_size) {
    restart();
  }

  Step decode(std::string& out) override;

 private:
  void restart() {
    width_ = least_bits;
    free_code_ = first_free;
    previous_.reset();
  }

  /// Appends the string of `code` and notes its first character.
  void append_string(std::string& out, unsigned code) {
    stack_.clear();
    while (code >= first_free) {
      stack_.push_back(suffix_[code]);
      code = prefix_[code];
    }
    first_ = static_cast<char>(code);
    stack_.push_back(first_);
    out.append(stack_.rbegin(), stack_.rend());
  }

  void add_entry(unsigned prefix) {
    if (free_code_ >= table_size) return;  // a full table waits for the clear code
    prefix_[free_code_] = prefix;
    suffix_[free_code_] = first_;
    if (++free_code_ >= 1U << width_ && width_ < most_bits) ++width_;
  }

  LowBitsFirst bits_;
  std::vector<unsigned> prefix_;
  std::vector<char> suffix_;
  std::string stack_;
  int width_ = least_bits;
  unsigned free_code_ = first_free;
  std::optional<unsigned> previous_;  ///< the code before; none after a clear code
  char first_ = 0;                    ///< the first character of the last string
  bool ended_ = false;
};

Step LzdDecoder::decode(std::string& out) {
  if (ended_) return Step::end;
  const std::size_t start = out.size();
  while (out.size() - start <= chunk_size) {
    const std::optional<unsigned> code = bits_.take(width_);
    if (!code) return Step::invalid;
    if (*code == clear_code) {
      restart();
      continue;
    }
    if (*code == end_code) {
      ended_ = true;
      return out.size() > start ? Step::more : Step::end;
    }
    if (!previous_) {  // the first code after a clear code is a character
      if (*code > 255) return Step::invalid;
      append_string(out, *code);
      previous_ = *code;
      continue;
    }
    if (*code > free_code_ || (*code == free_code_ && free_code_ >= table_size)) return Step::invalid;
    if (*code == free_code_) {  // the string of the code before, followed by its own first character
      append_string(out, *previous_);
      out += first_;
    } else {
      append_string(out, *code);
    }
    add_entry(*previous_);
    previous_ = *code;
  }
  return Step::more;
}

}  // namespace

std::unique_ptr<Decoder> lzd(PackedInput& input) { return std::make_unique<LzdDecoder>(input); }

}  // namespace zub::zoo
