#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace zub {

/// How much program data is allocated.
struct MemoryAccount {
  std::int64_t MemReq = 0;  ///< bytes in use now
  std::int64_t MxMReq = 0;  ///< the most that was ever in use
};

const MemoryAccount& memory_account();

/// Books `n` elements of `size` bytes; a negative `n` books their release.
void memrq(std::int64_t n, std::int64_t size);

/// Bytes booked in the memory account while it lives, for storage that the account does not see by
/// itself, such as the characters of strings.
class MemoryCharge {
 public:
  MemoryCharge() = default;
  explicit MemoryCharge(std::int64_t bytes) { add(bytes); }
  MemoryCharge(MemoryCharge&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}
  MemoryCharge& operator=(MemoryCharge&& other) noexcept {
    std::swap(bytes_, other.bytes_);
    return *this;
  }
  ~MemoryCharge() { memrq(-bytes_, 1); }

  void add(std::int64_t bytes) {
    memrq(bytes, 1);
    bytes_ += bytes;
  }

 private:
  std::int64_t bytes_ = 0;
};

/// Throws `std::bad_alloc` unless the machine has the memory for `n` more elements of `size` bytes. The
/// system would often promise such memory and then kill the process when it is used.
void require_memory(std::size_t n, std::size_t size);

/// Storage for `n` elements of `size` bytes, checked by `require_memory` and booked, and its release.
[[gnu::malloc, gnu::returns_nonnull]] void* allocate_counted(std::size_t n, std::size_t size);
void release_counted(void* storage, std::size_t n, std::size_t size);

}  // namespace zub
