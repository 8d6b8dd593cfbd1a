#pragma once

#include "command/command.h"

namespace zub {

/// All commands that begin with seq. Declines a word that is none of them.
Status z_seq(Command& command);

}  // namespace zub
