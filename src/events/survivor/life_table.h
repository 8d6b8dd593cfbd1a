#pragma once

// The actuarial life table, with Gehan's (1969) estimates of density and rate.

#include <optional>
#include <span>
#include <vector>

#include "base/matrix.h"

namespace zub::events {

/// The weighted exits from one origin, by time interval and destination.
struct IntervalCounts {
  Array<double> censored;  ///< for each interval
  Matrix events;           ///< a row for each interval, a column for each destination
};

/// An estimate for one interval and destination.
struct IntervalEstimate {
  std::optional<double> value;  ///< none in the open last interval
  std::optional<double> error;  ///< only with a single destination, and only where it is positive
};

struct DestinationEstimates {
  double events = 0;
  IntervalEstimate density;
  IntervalEstimate rate;
};

struct LifeTableRow {
  double start = 0;
  std::optional<double> midpoint;  ///< none for the open last interval
  double entering = 0;
  double censored = 0;
  double exposed = 0;
  double survivor = 1;  ///< at the start of the interval
  double survivor_error = 0;
  std::vector<DestinationEstimates> destinations;
};

struct LifeTable {
  Array<LifeTableRow> rows;      ///< for the intervals that somebody enters
  std::optional<double> median;  ///< none unless the survivor function falls to 1/2 in a closed interval
};

/// The table over the intervals that begin at `starts`; the last of them is open. The share `cfrac` of the
/// episodes that are censored in an interval does not count as exposed in it.
LifeTable life_table(const IntervalCounts& counts, std::span<const double> starts, double cfrac);

}  // namespace zub::events
