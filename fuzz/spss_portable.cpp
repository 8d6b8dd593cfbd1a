// The reader of SPSS portable files, on any bytes.

#include <sys/mman.h>
#include <unistd.h>

#include "base/output.h"
#include "files/foreign/user_missing.h"
#include "files/spss/portable_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zub::set_output_level(zub::OutputLevel::nothing);
  const int descriptor = memfd_create("por", 0);
  if (descriptor < 0 || write(descriptor, data, size) != static_cast<ssize_t>(size) ||
      lseek(descriptor, 0, SEEK_SET) != 0) {
    if (descriptor >= 0) close(descriptor);
    return 0;
  }
  zub::InputFile file("fuzz.por", descriptor);
  zub::PortableReader reader(file, -1, 2000);
  const std::optional<zub::PortableDictionary> dictionary = reader.read_dictionary();
  if (!dictionary) return 0;
  zub::warn_of_user_missing(dictionary->variables);
  std::vector<zub::ForeignValue> values(dictionary->variables.size());
  for (int pass = 0; pass < 2; ++pass) {
    while (reader.next(values) == zub::NextCase::read) {
    }
    reader.rewind();
  }
  return 0;
}
