#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/array.h"
#include "base/format.h"
#include "base/number_format.h"

namespace zub {

/// Somewhere to write text to, through a buffer: standard output, a file or a string. Code that prints a
/// table takes a `Writer&` and serves all three. Failed writes are remembered, and reported by the owner.
class Writer {
 public:
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  virtual ~Writer() = default;

  template <class... Args>
  void print(Format<Args...> format, const Args&... args) {
    append_formatted<Args...>(buffer_, format, args...);
    drain_when_full();
  }

  /// Writes text or binary data as it is.
  void write(std::string_view bytes);

  void put(char c) {
    buffer_ += c;
    drain_when_full();
  }

  void newline() { put('\n'); }

  /// Writes `c` `count` times; not at all for a count below 1.
  void repeat(char c, Index count);

  /// A line of `count` times `c`.
  void rule(char c, Index count);

  /// Writes a number and its separator.
  void number(const NumberFormat& format, double value);
  void integer(const IntegerFormat& format, std::int64_t value);

  /// Writes each number and its separator, without ending the line.
  void numbers(const NumberFormat& format, std::span<const double> values);

  /// Passes on what is buffered.
  void flush();

 protected:
  static constexpr std::size_t large_buffer = 1 << 16;

  explicit Writer(std::size_t buffer_size = large_buffer) : buffer_size_(buffer_size) {}

  /// Takes the buffered bytes to their destination.
  virtual void deliver(std::string_view bytes) = 0;

  /// What has not been delivered yet, and forgetting it.
  std::string_view buffered() const { return buffer_; }
  void drop_buffered() { buffer_.clear(); }

 private:
  void drain_when_full() {
    if (buffer_.size() >= buffer_size_) flush();
  }

  std::string buffer_;
  std::size_t buffer_size_;
};

/// Collects what is written in a string.
class TextWriter final : public Writer {
 public:
  const std::string& text() {
    flush();
    return text_;
  }

 private:
  void deliver(std::string_view bytes) override { text_ += bytes; }

  std::string text_;
};

/// Writes all of `bytes` to an open file descriptor; false when that fails.
[[nodiscard]] bool write_all(int descriptor, std::string_view bytes);

}  // namespace zub
