// wsys and rsys.

#include "data/commands.h"
#include "data/system_file.h"
#include "store/cases.h"

namespace zub {
namespace {

// With no argument the name is zub.sys; otherwise the argument must begin with an equals sign and
// the rest is the name, so =my.sys gives my.sys. Anything else reports a syntax error here, and
// the callers only pass the failure on.
std::optional<std::string_view> system_file_name(const Command& command) {
  Scanner scan(command.arguments());
  if (scan.at_end()) return "zub.sys";
  if (!scan.accept('=')) return fail(Message::syntax);
  return scan.rest();
}

}  // namespace

Status wr_sys(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  if (!data_matrix.DMDef) return ignored("No data matrix");
  const auto name = system_file_name(command);
  return name ? write_system_file(*name) : Status::failed;
}

Status rd_sys(Command& command) {
  if (!command.check_cmd(Echo::full)) return Status::failed;
  if (data_matrix.DMDef) return ignored("Error: a data matrix already exists");
  const auto name = system_file_name(command);
  return name ? read_system_file(*name) : Status::failed;
}

}  // namespace zub
