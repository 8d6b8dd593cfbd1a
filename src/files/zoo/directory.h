#pragma once

// The directory of a zoo archive: a header that points to a chain of entries, one for each member.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"

namespace zub::zoo {

/// The packing methods of members.
enum class Method { stored = 0, lzd = 1, lzh = 2 };

struct Member {
  std::string name;  ///< the short name, without folders
  int method;        ///< see `Method`; any other number is unknown
  std::int64_t data_offset;
  std::int64_t packed_size;
  std::int64_t size;       ///< unpacked
  std::uint16_t checksum;  ///< `Crc16` of the unpacked data
};

/// The members that are not deleted, in the order of the chain. Prints what is wrong with a damaged
/// directory, including a chain that returns to an entry already read.
std::optional<std::vector<Member>> read_directory(InputFile& archive);

}  // namespace zub::zoo
