#pragma once

// Descriptions of each case's sequence.

#include "command/command.h"

namespace zub::sequence {

/// seqlg: length and gaps.
Status seqlg(Command& command);

/// seqgc: changes, durations and episodes.
Status seqgc(Command& command);

/// seqsi: indicators of the states at chosen times.
Status seqsi(Command& command);

}  // namespace zub::sequence
