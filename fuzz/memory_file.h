#pragma once

// The bytes of a fuzz input as a file that the readers can seek in.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "base/files.h"

/// The bytes in a file of their own; null when the system gives none.
inline std::unique_ptr<zub::InputFile> memory_file(const std::uint8_t* data, std::size_t size,
                                                   const char* name) {
  const int descriptor = memfd_create(name, 0);
  if (descriptor < 0) return nullptr;
  if (write(descriptor, data, size) != static_cast<ssize_t>(size) || lseek(descriptor, 0, SEEK_SET) != 0) {
    close(descriptor);
    return nullptr;
  }
  return std::make_unique<zub::InputFile>(name, descriptor);
}
