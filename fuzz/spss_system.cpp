// The reader of SPSS system files, on any bytes.

#include "base/output.h"
#include "files/foreign/user_missing.h"
#include "files/spss/system_reader.h"

// Gives the reader the bytes as a string, without a file, and goes through the cases twice once
// the dictionary has been accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zub::set_output_level(zub::OutputLevel::nothing);
  // The length is passed along, so zero bytes in the input do not end the string.
  zub::SystemReader reader(std::string(reinterpret_cast<const char*>(data), size), 2000);
  const std::optional<zub::SystemDictionary> dictionary = reader.read_dictionary();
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
