#pragma once

// Events: changes from one state to another between two successive time points.

#include <map>

#include "command/command.h"
#include "sequence/structure.h"

namespace zub::sequence {

struct Event {
  int from;
  int to;
  auto operator<=>(const Event&) const = default;
};

/// How often each pair of valid states follows one another, pairs of equal states included.
using EventCounts = std::map<Event, Index>;

EventCounts get_ev(const SequenceStructure& structure, const Order& cases);

/// seqev: the number of events of each kind.
Status seqev(Command& command);

/// seqevd: the same for each time point.
Status seqevd(Command& command);

}  // namespace zub::sequence
