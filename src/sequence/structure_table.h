#pragma once

// The sequence structures that are defined, and the commands that define, delete and list them.

#include <vector>

#include "command/command.h"
#include "sequence/structure.h"

namespace zub::sequence {

/// seqdef(sn=, m=, rc=)=variables
Status seqdef(Command& command);

/// seqdel and seqdel=n
Status seqdel(Command& command);

/// seq: lists the structures.
Status prnsdi(Command& command);

/// Scans those structures again whose variables have changed. One whose scan fails is freed.
Status refresh_structures();

/// The defined structures, by ascending number.
std::vector<const SequenceStructure*> defined_structures();

/// The structure of this number; null when it is not defined.
const SequenceStructure* find_structure(int number);

/// The structure that sn= names, or for a number below 1 the first that is defined, brought up to date.
/// Says which it is; null after an error message.
const SequenceStructure* seq_getsn(int number);

/// The axis that spans those of all structures, of which there must be one.
TimeAxis common_time_axis();

}  // namespace zub::sequence
