/*
 * Gathers text in a buffer and hands it to `deliver` once the buffer reaches its limit or `flush`
 * is called. `write_all` is the separate step that brings bytes to a file descriptor.
 */
#include "base/writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zub {

void Writer::write(std::string_view bytes) {
  buffer_ += bytes;
  drain_when_full();
}

void Writer::repeat(char c, Index count) {
  // Works in portions so that a huge count does not swell the buffer: 150000 is written as 65536,
  // 65536 and 18928.
  constexpr auto portion = static_cast<Index>(large_buffer);
  for (; count > 0; count -= portion) {
    buffer_.append(std::min(count, portion), c);
    drain_when_full();
  }
}

void Writer::rule(char c, Index count) {
  repeat(c, count);
  newline();
}

void Writer::number(const NumberFormat& format, double value) {
  format.append(buffer_, value);
  drain_when_full();
}

void Writer::integer(const IntegerFormat& format, std::int64_t value) {
  format.append(buffer_, value);
  drain_when_full();
}

void Writer::numbers(const NumberFormat& format, std::span<const double> values) {
  for (const double value : values) number(format, value);
}

void Writer::flush() {
  if (buffer_.empty()) return;
  deliver(buffer_);
  buffer_.clear();
}

bool write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    // A signal arrived before anything was written, so the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // `write` may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace zub
