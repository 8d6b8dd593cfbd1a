// The reader of Stata files, on any bytes: the dictionary, the records twice, and the value labels.

#include "base/output.h"
#include "files/stata/reader.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zub::set_output_level(zub::OutputLevel::nothing);
  const std::unique_ptr<zub::InputFile> opened = memory_file(data, size, "fuzz.dta");
  if (!opened) return 0;
  zub::InputFile& file = *opened;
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
