#pragma once

// Descriptions of all sequences at each time point.

#include "command/command.h"

namespace zub::sequence {

/// seqsd: the distribution of the states.
Status seqsd(Command& command);

/// seqen: its entropy.
Status seqen(Command& command);

/// seqtp: the probabilities of the transitions to the next time point.
Status seqtp(Command& command);

}  // namespace zub::sequence
