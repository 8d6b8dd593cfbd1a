#pragma once

// Isotonic regression: the non-decreasing sequence nearest to a given one in least squares.

#include <span>

namespace zub {

/// Replaces `values` by their isotonic regression with equal weights. Each pass replaces every maximal run
/// in which no value exceeds its predecessor by more than `tolerance` by the run's mean, until no value lies
/// more than `tolerance` below its predecessor.
void isotonic_regression(std::span<double> values, double tolerance);

}  // namespace zub
