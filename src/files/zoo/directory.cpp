#include "files/zoo/directory.h"

#include <set>

#include "base/messages.h"

namespace zub::zoo {
namespace {

constexpr Index least_header = 34;
constexpr Index least_entry = 51;
constexpr std::uint32_t entry_tag = 0xFDC4A7DC;
constexpr Index name_size = 13;

/// Where the fields of an entry stand.
enum EntryField : Index {
  tag = 0,
  method = 5,
  next = 6,
  data_offset = 10,
  size = 20,
  packed_size = 24,
  deleted = 30,
  name = 38,
};

std::uint32_t little_endian(std::string_view bytes, Index at) {
  std::uint32_t value = 0;
  for (Index i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

/// The bytes at `position`, or fewer at the end of the file.
std::string_view read_at(InputFile& archive, std::int64_t position, Index count) {
  if (!archive.seek(position)) return {};
  return archive.read(count);
}

}  // namespace

std::optional<std::vector<Member>> read_directory(InputFile& archive) {
  const std::string_view header = read_at(archive, 0, least_header);
  if (std::ssize(header) < least_header) return fail("Bad archive header.\n");
  std::uint32_t position = little_endian(header, 24);
  if (position + little_endian(header, 28) != 0) return fail("Bad archive header.\n");

  std::vector<Member> members;
  std::set<std::uint32_t> visited;
  for (;;) {
    if (!visited.insert(position).second) return fail("Invalid archive header.\n");
    const std::string_view entry = read_at(archive, position, least_entry);
    if (std::ssize(entry) < least_entry) return fail("Invalid archive header.\n");
    if (little_endian(entry, tag) != entry_tag) return fail("Invalid archive header.\n");
    const std::uint32_t next_entry = little_endian(entry, next);
    if (next_entry == 0) return members;
    if (entry[deleted] == 0) {
      const std::string_view name_field = entry.substr(name, name_size);
      members.push_back({.name = std::string(name_field.substr(0, name_field.find('\0'))),
                         .method = static_cast<unsigned char>(entry[method]),
                         .data_offset = little_endian(entry, data_offset),
                         .packed_size = little_endian(entry, packed_size),
                         .size = little_endian(entry, size)});
    }
    position = next_entry;
  }
}

}  // namespace zub::zoo
