#pragma once

#include "command/command.h"

namespace zub::sequence {

/// seqmd: data for discrete-time models, with a record for each case and each period in which it is at risk
/// of the target event.
Status seqmd(Command& command);

}  // namespace zub::sequence
