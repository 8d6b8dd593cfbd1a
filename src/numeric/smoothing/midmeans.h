#pragma once

// Smoothing over nearest neighbours: running means, and running midmeans (Cleveland and Kleiner 1975).

#include <span>

#include "numeric/smoothing/kernels.h"

namespace zub {

/// The window that grows from position `i` to `k` points by taking on the neighbour whose value is nearer to
/// x[i], the left one on a tie. For ascending values these are the k nearest.
PointWindow nneighbor(std::span<const double> x, Index k, Index i);

/// Each value replaced by the mean of its `nneighbor` window; no change when `k` covers all values.
Array<double> nnsmooth(std::span<const double> x, Index k);

/// The mean of those ascending values that lie between the quartiles; 0 when there are none.
double midmean(std::span<const double> sorted);

/// What running midmeans give for each point.
struct RunningMidmeans {
  Array<double> x, y;          ///< the midmeans of its window
  Array<double> lower, upper;  ///< the midmeans of the lower and of the upper half of the window's y values
};

/// Running midmeans over windows of `k` points, `x` ascending. Costs n k operations.
RunningMidmeans rmidmean(std::span<const double> x, std::span<const double> y, Index k);

}  // namespace zub
