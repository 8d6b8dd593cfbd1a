#pragma once

#include "command/command.h"

namespace zub::sequence {

/// seqm: optimal-matching distances between the cases of one structure, or between two structures.
Status seqm(Command& command);

}  // namespace zub::sequence
