#include "base/memory.h"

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

}  // namespace zub
