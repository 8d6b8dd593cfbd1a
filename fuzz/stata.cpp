// The reader of Stata files, on any bytes: the dictionary, the records twice, and the value labels.

#include <sys/mman.h>
#include <unistd.h>

#include "base/output.h"
#include "files/stata/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zub::set_output_level(zub::OutputLevel::nothing);
  const int descriptor = memfd_create("stata", 0);
  if (descriptor < 0 || write(descriptor, data, size) != static_cast<ssize_t>(size) ||
      lseek(descriptor, 0, SEEK_SET) != 0) {
    if (descriptor >= 0) close(descriptor);
    return 0;
  }
  zub::InputFile file("fuzz.dta", descriptor);
  const std::optional<zub::stata::Dictionary> dictionary = zub::stata::read_dictionary(file, 2000);
  if (!dictionary) return 0;
  zub::stata::StataCases cases(file, *dictionary);
  std::vector<zub::ForeignValue> values(dictionary->variables.size());
  for (int pass = 0; pass < 2; ++pass) {
    cases.rewind();
    while (cases.next(values) == zub::NextCase::read) {
    }
  }
  zub::stata::read_value_labels(file, *dictionary);
  return 0;
}
