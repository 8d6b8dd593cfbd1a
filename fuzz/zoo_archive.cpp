// The directory of zoo archives and the members it finds, on any bytes.

#include <sys/mman.h>
#include <unistd.h>

#include "base/output.h"
#include "files/zoo/directory.h"
#include "files/zoo/member.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zub::set_output_level(zub::OutputLevel::nothing);
  const int descriptor = memfd_create("zoo", 0);
  if (descriptor < 0 || write(descriptor, data, size) != static_cast<ssize_t>(size) ||
      lseek(descriptor, 0, SEEK_SET) != 0) {
    if (descriptor >= 0) close(descriptor);
    return 0;
  }
  zub::InputFile archive("fuzz.zoo", descriptor);
  const std::optional<std::vector<zub::zoo::Member>> members = zub::zoo::read_directory(archive);
  if (!members) return 0;
  for (const zub::zoo::Member& member : *members) {
    if (!zub::zoo::is_readable(member.method)) continue;
    zub::zoo::MemberReader reader(archive, member);
    for (std::optional<std::string_view> chunk = reader.next(); chunk && !chunk->empty();
         chunk = reader.next()) {
    }
  }
  return 0;
}
