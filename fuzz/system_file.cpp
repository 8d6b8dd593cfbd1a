// The reader of zub's own system file, on any bytes.

#include <sys/mman.h>
#include <unistd.h>

#include <new>

#include "base/output.h"
#include "data/commands.h"
#include "data/system_file.h"
#include "store/cases.h"
#include "store/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    zub::set_output_level(zub::OutputLevel::nothing);
    zub::alloc_vmax(2000);
    return true;
  }();
  (void)ready;
  // The reader wants a file, whose size it checks the counts against: one in memory.
  const int descriptor = memfd_create("system-file", MFD_CLOEXEC);
  if (descriptor < 0 || !zub::write_all(descriptor, {reinterpret_cast<const char*>(data), size}) ||
      lseek(descriptor, 0, SEEK_SET) != 0) {
    __builtin_trap();
  }
  zub::InputFile file("system-file", descriptor);
  const bool read = zub::read_system_file(file) == zub::Status::ok;
  if (read != zub::data_matrix.DMDef) __builtin_trap();  // a failure leaves no data matrix
  zub::clear_a();
  return 0;
}
