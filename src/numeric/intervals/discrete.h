#pragma once

// Distributions of a discrete variable of which each case gives only a set of possible values: a range of
// whole numbers, or any list of values. Values are numbered from 0.

#include <functional>
#include <span>

#include "base/array.h"

namespace zub {

/// The sets of the cases, each a range or each a list. Empty sets have been left out.
struct DiscreteSets {
  Index values = 0;        ///< how many values there are
  Array<int> first, last;  ///< each set the range first..last, unless lists are given
  Array<Index> offsets;    ///< set j is members[offsets[j]] .. members[offsets[j + 1] - 1]
  Array<int> members;

  bool are_ranges() const { return offsets.empty(); }
  Index cases() const { return are_ranges() ? std::ssize(first) : std::ssize(offsets) - 1; }
};

/// Per value, over the cases: N, those whose set is that value alone; M, those whose set holds it; X, the
/// sum of 1 / (size of the set) over the latter, which spreads each case evenly over its set.
struct DiscreteBounds {
  Array<double> only;
  Array<double> possible;
  Array<double> spread;
};
DiscreteBounds discrete_bounds(const DiscreteSets& sets);

/// The self-consistent distribution: each case spread over its set in proportion to the current estimate,
/// which begins at `start` (any positive multiple will do), until no probability changes by more than
/// `tolerance` from one pass to the next. `each` is shown the number of each pass, from 0, and the estimate
/// after it.
struct DiscreteEstimate {
  Array<double> probabilities;
  int iterations = 0;  ///< passes that ended without convergence
  bool converged = false;
};
DiscreteEstimate discrete_self_consistent(const DiscreteSets& sets, Array<double> start, double tolerance,
                                          int limit,
                                          const std::function<void(int, std::span<const double>)>& each = {});

}  // namespace zub
