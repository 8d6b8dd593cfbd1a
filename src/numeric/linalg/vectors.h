#pragma once

// Kernels on contiguous vectors, named as in the level-1 BLAS. Where a kernel takes two vectors, the first
// gives the length.

#include <cmath>
#include <span>

#include "base/array.h"

namespace zub {

/// The inner product of `x` and `y`. Inline, for the loops over many short vectors.
inline double ddot(std::span<const double> x, std::span<const double> y) {
  // The sums of the blocks do not wait for each other, so the processor works on several at once.
  constexpr Index block = 5;
  const Index n = std::ssize(x);
  double sum = 0;
  for (Index i = 0; i < n % block; ++i) sum += x[i] * y[i];
  for (Index i = n % block; i < n; i += block) {
    sum +=
        x[i] * y[i] + x[i + 1] * y[i + 1] + x[i + 2] * y[i + 2] + x[i + 3] * y[i + 3] + x[i + 4] * y[i + 4];
  }
  return sum;
}

/// y := y + a x. Nothing happens when `a` is 0.
void daxpy(double a, std::span<const double> x, std::span<double> y);

/// x := a x.
void dscal(double a, std::span<double> x);

/// y := x.
void dcopy(std::span<const double> x, std::span<double> y);

/// Exchanges the elements of `x` and `y`, which may be one and the same vector.
void dswap(std::span<double> x, std::span<double> y);

/// x := 0.
void dclear(std::span<double> x);

/// The sum of the magnitudes.
double dasum(std::span<const double> x);

/// The Euclidean norm, safe from overflow and underflow of the squares.
double dnrm2(std::span<const double> x);

/// The Euclidean norm as the plain root of the sum of squares.
inline double twonrm(std::span<const double> x) { return std::sqrt(ddot(x, x)); }

/// The position of the first element of largest magnitude; 0 for an empty vector.
Index idamax(std::span<const double> x);

/// The largest magnitude; 0 for an empty vector.
double max_norm(std::span<const double> x);

/// How many elements are infinite or not a number.
Index count_nonfinite(std::span<const double> x);

/// Whether no element is infinite or not a number.
inline bool all_finite(std::span<const double> x) { return count_nonfinite(x) == 0; }

/// Divides `x` by the power of two that brings its largest magnitude into [1, 2), and returns that power.
/// No digit is lost, and squares of the leading elements can then neither overflow nor vanish.
double scale_to_unit_range(std::span<double> x);

/// |a| with the sign of `b`; a zero of either sign counts as positive.
inline double fsign(double a, double b) { return b < 0 ? -std::abs(a) : std::abs(a); }

/// A plane rotation that takes some pair (a, b) to (r, 0).
struct PlaneRotation {
  double c = 1;  ///< cosine
  double s = 0;  ///< sine
  double r = 0;
};

/// The Givens rotation for (a, b); r has the sign of the larger of the two, that of `b` on a tie.
PlaneRotation drotg(double a, double b);

/// (x, y) := (c x + s y, c y - s x).
void drot(std::span<double> x, std::span<double> y, double c, double s);

}  // namespace zub
