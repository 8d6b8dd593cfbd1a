#pragma once

// Ending a selection or a replication. Either change discards the episode data, the sequence data and the
// graph, which hold case numbers.

#include "base/status.h"

namespace zub {

enum class Announce { nothing, change, change_and_cases };

/// These two do nothing unless their mapping is active, and leave the case weights to the caller.
void tsel_off(Announce announce);
void repsel_off();

/// Ends whichever is active and computes the case weights anew, which may fail.
Status restore_all_cases(Announce announce);

}  // namespace zub
