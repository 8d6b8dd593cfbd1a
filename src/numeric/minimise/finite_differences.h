#pragma once

// Derivatives from function values (Dennis and Schnabel 1983, section 5.6). `rnoise` is the relative error of
// the values. Nothing comes back after an evaluation error.

#include "numeric/minimise/objective.h"
#include "numeric/minimise/points.h"

namespace zub {

/// The gradient by forward differences: n evaluations.
std::optional<Array<double>> fstofd(Objective& objective, const points::ValuedPoint& point, double rnoise);

/// The Hessian by second differences: n + n (n + 1) / 2 evaluations.
std::optional<SplitPackedSymmetric> sndofd(Objective& objective, const points::ValuedPoint& point,
                                           double rnoise);

}  // namespace zub
