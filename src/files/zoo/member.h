#pragma once

// The data of one member of a zoo archive, chunk by chunk, checked against the sizes of its entry.

#include <memory>
#include <optional>
#include <string_view>

#include "files/zoo/decoder.h"
#include "files/zoo/directory.h"

namespace zub::zoo {

/// Whether members of this packing method can be read.
bool is_readable(int method);

class MemberReader {
 public:
  /// The member must be readable.
  MemberReader(InputFile& archive, const Member& member);

  /// The next chunk; empty at the end; nothing after "Error in retrieving file", when the data do not
  /// decode or do not have the unpacked size. A chunk is valid until the next call.
  std::optional<std::string_view> next();

 private:
  const Member& member_;
  PackedInput input_;
  std::unique_ptr<Decoder> decoder_;
  std::string chunk_;
  std::int64_t delivered_ = 0;
  bool ended_ = false;
};

}  // namespace zub::zoo
