// dsplit: a file cut into parts of a fixed number of bytes, named FILE.a, FILE.b, ...

#include "base/files.h"
#include "base/messages.h"
#include "files/commands.h"

namespace zub {
namespace {

constexpr std::size_t max_part_name = 1000;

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

/// Writes one part.
Status write_part(const std::string& name, std::string_view bytes, const std::string& input) {
  printf1("%s -- ", name);
  const auto part = same_file(name, input) ? nullptr : OutputFile::open(name);
  if (!part) return fail("can't create this output file\n");
  part->write(bytes);
  if (failed(part->close())) return fail("write error\n");
  printf1("written %d bytes\n", bytes.size());
  return Status::ok;
}

}  // namespace

Status dm_dsplit(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  const ParameterStore* pm = command.parm(Rhs::input_file, Need::required);
  if (!pm) return Status::failed;
  InputFile& input = *pm->PMFdInput;
  const int part_length = pm->PMLEN < 1 ? 1000 : pm->PMLEN;
  printf1("Split file %s into parts of length %d.\n", input.name(), part_length);

  std::int64_t total = 0;
  Status status = Status::ok;
  std::string name = input.name() + ".a";
  for (std::string_view bytes = input.read(part_length); !bytes.empty(); bytes = input.read(part_length)) {
    total += std::ssize(bytes);
    if (name.size() > max_part_name) {
      status = fail("Error: the name of the next part would be longer than %d characters.\n", max_part_name);
      break;
    }
    status = write_part(name, bytes, input.name());
    if (failed(status)) break;
    name = next_part_name(std::move(name));
  }
  printf1("\nRead from input file %s: %d bytes.\n", input.name(), total);
  return status;
}

}  // namespace zub
