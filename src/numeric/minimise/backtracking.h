#pragma once

#include "numeric/minimise/objective.h"
#include "numeric/minimise/points.h"

namespace zub {

/// How far a line search may go.
struct StepLimits {
  double STEPMX;  ///< the longest step
  double TOLSP;   ///< the shortest, relative to the point
};

struct BacktrackResult {
  points::ValuedPoint point;    ///< the origin when nothing was found
  bool found = false;           ///< the point is sufficiently lower than the origin
  bool max_step_taken = false;  ///< it lies the longest allowed step away
};

/// Searches from `origin` along `step`, backtracking by quadratic and cubic interpolation (Dennis and
/// Schnabel 1983, algorithm A6.3.1). Nothing after an evaluation error.
std::optional<BacktrackResult> lnsrch(Objective& objective, const points::ValuedPoint& origin,
                                      std::span<const double> gradient, Array<double> step,
                                      StepLimits limits);

/// The largest change of a coordinate, relative to its size in `x` if that exceeds 1.
double relative_length(std::span<const double> step, std::span<const double> x);

}  // namespace zub
