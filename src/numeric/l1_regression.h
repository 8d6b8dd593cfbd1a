#pragma once

#include <span>

#include "base/array.h"
#include "base/matrix.h"

namespace zub {

enum class L1Outcome {
  unique,
  possibly_not_unique,
  stopped_by_rounding,  ///< the coefficients need not be optimal
};

struct L1Fit {
  Array<double> coefficients;  ///< 0 for a column that depends on the others
  double sad = 0;              ///< the sum of absolute deviations
  Index rank = 0;              ///< the rank of the design
  L1Outcome outcome = L1Outcome::unique;
};

/// The coefficients b that minimise the sum of |y - design * b|.
///
/// This is the simplex method of I. Barrodale and F. D. K. Roberts (1973), "An improved algorithm for
/// discrete l1 linear approximation", which passes several vertices in one step. With n cases and p
/// columns a step takes O(n p + n log n) time, and a few times p steps are usual.
L1Fit l1regf(const Matrix& design, std::span<const double> y);

}  // namespace zub
