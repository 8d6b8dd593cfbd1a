/*
 * Loads a member's packed bytes in blocks of up to 16 KB, seeking each time to its own position in
 * the archive.
 */
#include "files/zoo/packed_input.h"

#include <algorithm>

namespace zub::zoo {

bool PackedInput::refill() {
  constexpr Index block = 1 << 14;
  if (left_ <= 0 || !archive_.seek(position_)) return false;
  buffer_ = archive_.read(std::min<std::int64_t>(block, left_));
  next_ = 0;
  position_ += std::ssize(buffer_);
  left_ -= std::ssize(buffer_);
  if (buffer_.empty()) left_ = 0;
  return !buffer_.empty();
}

}  // namespace zub::zoo
