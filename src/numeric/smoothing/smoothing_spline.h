#pragma once

#include <span>

#include "numeric/smoothing/bspline.h"

namespace zub {

/// How a fit ended. The failures are negative, and users see their numbers.
enum class SplineOutcome {
  smoothing = 0,
  interpolating = 1,
  polynomial = 2,  ///< even the stiffest spline fits better than was asked
  invalid_arguments = -1,
  too_many_knots = -2,
  too_many_iterations = -3,
  overshot = -4,  ///< the iteration went past the target
  singular = -5,
  not_increasing = -6,
  bad_weight = -7,
};

constexpr bool is_failure(SplineOutcome outcome) { return static_cast<int>(outcome) < 0; }

struct SplineOptions {
  Index degree = 2;      ///< at least 2, and at most half the number of points
  double smoothing = 0;  ///< the weighted residual sum of squares to aim at; 0 interpolates
  Index max_knots = 0;
  int max_iterations = 10;
};

struct SplineFit {
  SplineOutcome outcome;
  BSpline spline;  ///< meaningless after a failure
};

/// Fits a spline to points with strictly increasing `x` and positive weights `w` (Dierckx 1975). It adds
/// knots until the least-squares spline fits well enough, and then penalises the jumps of the highest
/// derivative until the residual sum is within 1 per cent of its target. Each trial takes time in proportion
/// to the number of points.
SplineFit splf(std::span<const double> x, std::span<const double> y, std::span<const double> w,
               const SplineOptions& options);

}  // namespace zub
