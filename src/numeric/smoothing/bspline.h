#pragma once

// Splines as sums of B-splines (de Boor 1978).

#include <span>

#include "base/array.h"

namespace zub {

/// A spline of degree k on the interval from knots[k] to knots[size()], with k more knots beyond either end.
struct BSpline {
  Index degree = 0;
  Array<double> knots;         ///< strictly increasing
  Array<double> coefficients;  ///< `size()` of them

  /// The number of B-splines.
  Index size() const { return std::ssize(knots) - degree - 1; }

  double start() const { return knots[degree]; }
  double end() const { return knots[size()]; }

  /// The l with knots[l] <= x < knots[l + 1]; at and beyond the ends, the first or last interval of the
  /// spline.
  Index interv(double x) const;

  /// The values at `x` of the B-splines that are not 0 in interval `l`: for k + 1 values, those from l - k to
  /// l. Fewer values are those of a lower degree.
  void basis(Index l, double x, std::span<double> values) const;

  /// The value at `x` and the derivatives of order 1 to k.
  Array<double> spld(double x) const;
};

}  // namespace zub
