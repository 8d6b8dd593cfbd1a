// The reader of SPSS portable files, on any bytes.

#include "base/output.h"
#include "files/foreign/user_missing.h"
#include "files/spss/portable_reader.h"
#include "memory_file.h"

// Copies the input into a memory file, reads the dictionary and then the cases in two passes, so
// that reading on after a rewind is tried too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zub::set_output_level(zub::OutputLevel::nothing);
  const std::unique_ptr<zub::InputFile> opened = memory_file(data, size, "fuzz.por");
  if (!opened) return 0;
  zub::InputFile& file = *opened;
  zub::PortableReader reader(file, -1, 2000);
  const std::optional<zub::PortableDictionary> dictionary = reader.read_dictionary();
  if (!dictionary) return 0;
  zub::warn_of_user_missing(dictionary->variables);
  std::vector<zub::ForeignValue> values(dictionary->variables.size());
  for (int pass = 0; pass < 2; ++pass) {
    // Any result but `read` ends the pass, so a case that fails is followed by a rewind too.
    while (reader.next(values) == zub::NextCase::read) {
    }
    reader.rewind();
  }
  return 0;
}
