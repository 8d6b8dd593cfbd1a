#pragma once

// The data of one member of a zoo archive, chunk by chunk, checked against the size and the checksum of
// its entry.

#include <memory>
#include <optional>
#include <string_view>

#include "files/zoo/checksum.h"
#include "files/zoo/decoder.h"
#include "files/zoo/directory.h"

namespace zub::zoo {

/// Whether members of this packing method can be read.
bool is_readable(int method);

class MemberReader {
 public:
  /// The member must be readable.
  MemberReader(InputFile& archive, const Member& member);

  /// The next chunk; empty at the end. Nothing after "Error in retrieving file" and the reason: the data do
  /// not decode, lie past the end of the archive, do not have the unpacked size, or do not have the
  /// checksum of the directory. A chunk is valid until the next call.
  std::optional<std::string_view> next();

 private:
  /// Says why the member cannot be read.
  std::nullopt_t refuse(Step step) const;

  InputFile& archive_;
  const Member& member_;
  PackedInput input_;
  std::unique_ptr<Decoder> decoder_;
  std::string chunk_;
  std::int64_t delivered_ = 0;
  Crc16 checksum_;  ///< of the chunks delivered
  bool ended_ = false;
};

}  // namespace zub::zoo
