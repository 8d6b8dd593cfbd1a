#pragma once

// Bytes in a file of their own, open for reading, for the readers that take an open file.

#include <memory>
#include <string_view>

#include "base/files.h"
#include "support/scratch.h"

namespace zub::test {

class ScratchFile {
 public:
  explicit ScratchFile(std::string_view bytes) {
    folder_.write("input", bytes);
    file_ = InputFile::open(folder_.path("input"));
  }

  InputFile& file() { return *file_; }

 private:
  Scratch folder_;
  std::unique_ptr<InputFile> file_;
};

}  // namespace zub::test
