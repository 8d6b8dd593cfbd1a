#pragma once

#include <cstddef>
#include <cstdint>

namespace zub {

/// How much program data is allocated.
struct MemoryAccount {
  std::int64_t MemReq = 0;  ///< bytes in use now
  std::int64_t MxMReq = 0;  ///< the most that was ever in use
};

const MemoryAccount& memory_account();

/// Books `n` elements of `size` bytes; a negative `n` books their release.
void memrq(std::int64_t n, std::int64_t size);

/// Throws `std::bad_alloc` unless the machine has the memory for `n` more elements of `size` bytes. The
/// system would often promise such memory and then kill the process when it is used.
void require_memory(std::size_t n, std::size_t size);

/// Storage for `n` elements of `size` bytes, checked by `require_memory` and booked, and its release.
[[gnu::malloc, gnu::returns_nonnull]] void* allocate_counted(std::size_t n, std::size_t size);
void release_counted(void* storage, std::size_t n, std::size_t size);

}  // namespace zub
