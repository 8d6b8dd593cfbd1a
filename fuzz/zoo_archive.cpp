// The directory of zoo archives and the members it finds, on any bytes.

#include "base/output.h"
#include "files/zoo/directory.h"
#include "files/zoo/member.h"
#include "memory_file.h"

// Lists the archive's members from a memory file, then unpacks those with a readable method one
// after another and drops what comes out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zub::set_output_level(zub::OutputLevel::nothing);
  const std::unique_ptr<zub::InputFile> opened = memory_file(data, size, "fuzz.zoo");
  if (!opened) return 0;
  zub::InputFile& archive = *opened;
  const std::optional<std::vector<zub::zoo::Member>> members = zub::zoo::read_directory(archive);
  if (!members) return 0;
  for (const zub::zoo::Member& member : *members) {
    if (!zub::zoo::is_readable(member.method)) continue;
    zub::zoo::MemberReader reader(archive, member);
    // No value and an empty chunk both end this member only; the next one still gets its turn,
    // with a fresh reader.
    for (std::optional<std::string_view> chunk = reader.next(); chunk && !chunk->empty();
         chunk = reader.next()) {
    }
  }
  return 0;
}
