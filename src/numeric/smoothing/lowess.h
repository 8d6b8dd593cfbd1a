#pragma once

#include <span>

#include "base/array.h"

namespace zub {

/// Robust locally weighted regression (Cleveland 1979): the smoothed value for each point, `x` ascending.
/// Each local line is fitted to the share `f` of the points, the whole is repeated `nsteps` times with less
/// weight on outliers, and points within `delta` of the last fitted one are interpolated. With a `delta` of
/// 0, a pass costs f n^2 operations.
Array<double> lowess(std::span<const double> x, std::span<const double> y, double f, int nsteps,
                     double delta);

}  // namespace zub
