#include "files/zoo/directory.h"

#include <set>

#include "base/messages.h"

namespace zub::zoo {
namespace {

constexpr Index least_header = 34;
constexpr Index least_entry = 51;
constexpr std::uint32_t entry_tag = 0xFDC4A7DC;
constexpr Index name_size = 13;

/// The number of `width` bytes at `at`, the least significant first.
std::uint32_t little_endian(std::string_view bytes, Index at, Index width = 4) {
  std::uint32_t value = 0;
  for (Index i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

/// The fields of the first bytes of an archive that are used.
struct ZooArchiveHeader {
  std::uint32_t start;  ///< the offset of the first directory entry
  std::uint32_t minus;  ///< its negative

  explicit ZooArchiveHeader(std::string_view bytes)
      : start(little_endian(bytes, 24)), minus(little_endian(bytes, 28)) {}
};

/// The fields of a directory entry that are used.
struct ZooDirectoryEntry {
  std::uint32_t tag;
  int method;
  std::uint32_t next;  ///< the offset of the next entry; 0 in the entry that ends the chain
  std::uint32_t data_offset;
  std::uint16_t checksum;  ///< of the unpacked data
  std::uint32_t size;      ///< unpacked
  std::uint32_t packed_size;
  bool deleted;
  std::string name;

  explicit ZooDirectoryEntry(std::string_view bytes)
      : tag(little_endian(bytes, 0)),
        method(static_cast<unsigned char>(bytes[5])),
        next(little_endian(bytes, 6)),
        data_offset(little_endian(bytes, 10)),
        checksum(static_cast<std::uint16_t>(little_endian(bytes, 18, 2))),
        size(little_endian(bytes, 20)),
        packed_size(little_endian(bytes, 24)),
        deleted(bytes[30] != 0) {
    const std::string_view field = bytes.substr(38, name_size);
    name = field.substr(0, field.find('\0'));
  }
};

/// The bytes at `position`, or fewer at the end of the file.
std::string_view read_at(InputFile& archive, std::int64_t position, Index count) {
  if (!archive.seek(position)) return {};
  return archive.read(count);
}

}  // namespace

std::optional<std::vector<Member>> read_directory(InputFile& archive) {
  const std::string_view header_bytes = read_at(archive, 0, least_header);
  if (std::ssize(header_bytes) < least_header) return fail("Bad archive header.\n");
  const ZooArchiveHeader header(header_bytes);
  if (header.start + header.minus != 0) return fail("Bad archive header.\n");

  std::vector<Member> members;
  std::set<std::uint32_t> visited;
  for (std::uint32_t position = header.start;;) {
    if (!visited.insert(position).second) return fail("Invalid archive header.\n");
    const std::string_view bytes = read_at(archive, position, least_entry);
    if (std::ssize(bytes) < least_entry) return fail("Invalid archive header.\n");
    const ZooDirectoryEntry entry(bytes);
    if (entry.tag != entry_tag) return fail("Invalid archive header.\n");
    if (entry.next == 0) return members;
    if (!entry.deleted) {
      members.push_back({.name = entry.name,
                         .method = entry.method,
                         .data_offset = entry.data_offset,
                         .packed_size = entry.packed_size,
                         .size = entry.size,
                         .checksum = entry.checksum});
    }
    position = entry.next;
  }
}

}  // namespace zub::zoo
