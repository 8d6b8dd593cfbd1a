#include "base/memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <new>

namespace zub {
namespace {

MemoryAccount account;

std::int64_t physical_memory() {
  const std::int64_t pages = sysconf(_SC_PHYS_PAGES);
  return pages > 0 ? pages * sysconf(_SC_PAGE_SIZE) : std::numeric_limits<std::int64_t>::max();
}

// The system is asked to back large arrays with huge pages: with small ones, the first use of an array can
// take longer than the computation that it serves.

constexpr std::size_t huge_page = std::size_t{2} << 20;

bool is_large([[maybe_unused]] std::size_t bytes) {
#ifdef __SANITIZE_ADDRESS__
  return false;  // the padding would hide overruns
#else
  return bytes >= huge_page;
#endif
}

/// Large arrays go straight to the system and back. Left to itself, the allocator raises its threshold for
/// that after the first large release and then carves later large arrays out of its heap, which fragments:
/// a command that allocates large arrays again and again then holds several times what it uses.
void keep_large_arrays_apart() {
#ifdef M_MMAP_THRESHOLD
  static const bool done = mallopt(M_MMAP_THRESHOLD, static_cast<int>(huge_page)) != 0;
  (void)done;
#endif
}

void* allocate_large(std::size_t bytes) {
  keep_large_arrays_apart();
  // Arrays that are walked side by side must not all begin at the same place in a page: they would compete
  // for the same few lines of the cache.
  constexpr std::size_t cache_line = 64;
  static std::size_t count = 0;
  const std::size_t offset = count++ % 64 * 17 * cache_line;

  const std::size_t used = offset + bytes;
  const std::size_t whole_pages = (used + huge_page - 1) / huge_page * huge_page;
  const std::size_t length = whole_pages - used < used / 8 ? whole_pages : used;
  auto* const block = static_cast<std::byte*>(operator new (length, std::align_val_t{huge_page}));
#ifdef MADV_HUGEPAGE
  madvise(block, length, MADV_HUGEPAGE);
#endif
  return block + offset;
}

void release_large(void* storage) {
  const std::size_t offset = reinterpret_cast<std::uintptr_t>(storage) % huge_page;
  operator delete (static_cast<std::byte*>(storage) - offset, std::align_val_t{huge_page});
}

}  // namespace

const MemoryAccount& memory_account() { return account; }

void memrq(std::int64_t n, std::int64_t size) {
  account.MemReq += n * size;
  account.MxMReq = std::max(account.MxMReq, account.MemReq);
}

void require_memory(std::size_t n, std::size_t size) {
  static const std::int64_t limit = physical_memory();
  const auto available = static_cast<std::size_t>(std::max<std::int64_t>(limit - account.MemReq, 0));
  if (n > available / size) throw std::bad_alloc();
}

void* allocate_counted(std::size_t n, std::size_t size) {
  require_memory(n, size);
  void* const storage = is_large(n * size) ? allocate_large(n * size) : operator new(n* size);
  memrq(static_cast<std::int64_t>(n), static_cast<std::int64_t>(size));
  return storage;
}

void release_counted(void* storage, std::size_t n, std::size_t size) {
  memrq(-static_cast<std::int64_t>(n), static_cast<std::int64_t>(size));
  if (is_large(n * size)) return release_large(storage);
  operator delete(storage);
}

}  // namespace zub
