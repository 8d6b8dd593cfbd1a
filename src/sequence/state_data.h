#pragma once

// Writing sequences as data files, and making them from episodes or at random.

#include "command/command.h"

namespace zub::sequence {

/// seqpd: the states of all structures, in one of four layouts.
Status seqpd(Command& command);

/// seqpe: sequences from the episodes in the data matrix.
Status seqpe(Command& command);

/// seqrd: random sequences.
Status seqrd(Command& command);

}  // namespace zub::sequence
