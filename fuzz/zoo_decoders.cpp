// The LZD and LZH decoders on any packed data: the first byte chooses the method, the next three give the
// unpacked size.

#include "base/output.h"
#include "files/zoo/member.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zub::set_output_level(zub::OutputLevel::nothing);
  if (size < 4) return 0;
  const std::unique_ptr<zub::InputFile> opened = memory_file(data, size, "fuzz.zoo");
  if (!opened) return 0;
  zub::InputFile& archive = *opened;
  const zub::zoo::Member member{.name = "member",
                                .method = data[0] % 2 + 1,
                                .data_offset = 4,
                                .packed_size = static_cast<std::int64_t>(size) - 4,
                                .size = data[1] | data[2] << 8 | data[3] << 16};
  zub::zoo::MemberReader reader(archive, member);
  for (std::optional<std::string_view> chunk = reader.next(); chunk && !chunk->empty();
       chunk = reader.next()) {
  }
  return 0;
}
