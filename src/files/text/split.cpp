// dsplit: a file cut into parts of a fixed number of bytes, named FILE.a, FILE.b, ...

#include <algorithm>

#include "base/files.h"
#include "base/messages.h"
#include "files/commands.h"

namespace zub {
namespace {

constexpr std::size_t max_part_name = 1000;
constexpr std::int64_t portion = 1 << 20;  ///< bytes read at a time, so that a part of any size fits

/// The name of the part after `name`: its last letter goes up by one, and after a 'z' a new 'a' follows
/// (.z, .za, ..., .zz, .zza).
std::string next_part_name(std::string name) {
  if (name.back() == 'z') {
    name += 'a';
  } else {
    ++name.back();
  }
  return name;
}

/// Writes one part, which begins with `bytes`, from the input; adds the bytes read to `total`.
Status write_part(const std::string& name, std::string_view bytes, InputFile& input, std::int64_t length,
                  std::int64_t& total) {
  printf1("%s -- ", name);
  const auto part = same_file(name, input.name()) ? nullptr : OutputFile::open(name);
  if (!part) {
    total += std::ssize(bytes);
    return fail("can't create this output file\n");
  }
  std::int64_t written = 0;
  while (!bytes.empty()) {
    part->write(bytes);
    written += std::ssize(bytes);
    total += std::ssize(bytes);
    bytes = written < length ? input.read(std::min(length - written, portion)) : std::string_view();
  }
  if (failed(part->close())) return fail("write error\n");
  printf1("written %d bytes\n", written);
  return Status::ok;
}

}  // namespace

Status dm_dsplit(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm) return Status::failed;
  InputFile& input = *pm->PMFdInput;
  const int length = pm->PMLEN < 1 ? 1000 : pm->PMLEN;
  printf1("Split file %s into parts of length %d.\n", input.name(), length);

  std::int64_t total = 0;
  Status status = Status::ok;
  std::string name = input.name() + ".a";
  for (std::string_view bytes = input.read(std::min<std::int64_t>(length, portion)); !bytes.empty();
       bytes = input.read(std::min<std::int64_t>(length, portion))) {
    if (name.size() > max_part_name) {
      total += std::ssize(bytes);
      status = fail("Error: the name of the next part would be longer than %d characters.\n", max_part_name);
      break;
    }
    if (!name_fits(name)) {
      total += std::ssize(bytes);
      status = fail("Error: the name of the next part would be longer than its folder allows: %s\n", name);
      break;
    }
    status = write_part(name, bytes, input, length, total);
    if (failed(status)) break;
    name = next_part_name(std::move(name));
  }
  printf1("\nRead from input file %s: %d bytes.\n", input.name(), total);
  return status;
}

}  // namespace zub
