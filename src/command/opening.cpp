#include "command/opening.h"

#include "base/messages.h"
#include "base/output.h"
#include "store/cases.h"

namespace zub {

Status run_on_data(Command& command, const Opening& opening, Status (*work)(const ParameterStore&)) {
  if (!command.check_cmd(opening.echo)) return Status::failed;
  if (!data_matrix.DMDef) return ignored(Message::no_data_matrix);
  print_title(opening.title);
  const ParameterStore* pm = command.parm(opening.rhs, opening.need, opening.sel);
  return pm ? work(*pm) : Status::failed;
}

}  // namespace zub
