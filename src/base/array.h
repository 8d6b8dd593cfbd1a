#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "base/memory.h"

namespace zub {

/// A size or a position. Signed, so that differences and loops that count down need no care.
using Index = std::ptrdiff_t;

/// An allocator that reports to the memory account.
template <class T>
struct CountingAllocator {
  using value_type = T;

  CountingAllocator() = default;
  template <class Other>
  CountingAllocator(const CountingAllocator<Other>&) {}

  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    return static_cast<T*>(allocate_counted(n, sizeof(T)));
  }
  void deallocate(T* storage, std::size_t n) { release_counted(storage, n, sizeof(T)); }

  bool operator==(const CountingAllocator&) const = default;
};

/// The container for all storage that grows with the data.
template <class T>
using Array = std::vector<T, CountingAllocator<T>>;

/// Empties `array` and gives its storage back, which `clear()` and `= {}` do not.
template <class T>
void release(Array<T>& array) {
  Array<T>().swap(array);
}

/// The number of cells of a table. One that is negative or overflows counts as a failed allocation.
inline Index cell_count(Index rows, Index cols) {
  Index cells = 0;
  if (rows < 0 || cols < 0 || __builtin_mul_overflow(rows, cols, &cells)) throw std::bad_alloc();
  return cells;
}

}  // namespace zub
