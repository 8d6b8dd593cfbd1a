// dump: a file in hexadecimal, 16 bytes to a line.

#include <algorithm>

#include "base/messages.h"
#include "files/commands.h"

namespace zub {
namespace {

constexpr Index group_size = 16;

/// The bytes of one group: the offset of the first in the file, each byte in hexadecimal and then those
/// from ' ' to '~' as themselves and others as '.'.
void print_group(std::int64_t offset, std::string_view bytes) {
  printf1("\n%08x : ", offset);
  for (const char c : bytes) printf1("%02x ", static_cast<unsigned char>(c));
  prnchar(' ', 3 * (group_size - std::ssize(bytes)) + 2);
  for (const char c : bytes) printf1("%c", c >= ' ' && c <= '~' ? c : '.');
}

}  // namespace

Status dm_dump(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm) return Status::failed;
  InputFile& file = *pm->PMFdInput;
  const std::int64_t start = std::max(pm->PMS, 0);
  printf1("Hex dump of file: %s [offset=%d]\n", file.name(), start);
  if (start > 0 && !file.seek(start)) return fail("Can't seek to offset %d.\n", start);

  // Blocks of whole groups, so that every group but the last is full.
  constexpr Index block = 2000 * group_size;
  const bool limited = pm->PMNC > 0;
  std::int64_t left = limited ? pm->PMNC : 0;
  std::int64_t offset = start;
  while (!limited || left > 0) {
    const std::string_view bytes = file.read(limited ? std::min<std::int64_t>(left, block) : block);
    if (bytes.empty()) break;
    for (Index at = 0; at < std::ssize(bytes); at += group_size) {
      print_group(offset + at, bytes.substr(at, group_size));
    }
    offset += std::ssize(bytes);
    left -= std::ssize(bytes);
  }
  newline();
  return Status::ok;
}

}  // namespace zub
