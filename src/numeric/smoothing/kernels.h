#pragma once

// Kernel estimates at a point `x0` from the points of a window of width `d` around it.

#include <span>

#include "base/array.h"

namespace zub {

/// Numbered as in k=.
enum class Kernel { uniform = 1, triangle, quartic, epanechnikov };

/// A run of consecutive positions.
struct PointWindow {
  Index first = 0;
  Index size = 0;

  Index end() const { return first + size; }
  std::span<const double> of(std::span<const double> values) const { return values.subspan(first, size); }
};

/// The ascending values `x` that lie in [x0 - d/2, x0 + d/2], found by bisection.
PointWindow kernel_window(std::span<const double> x, double x0, double d);

/// The sum of the kernel weights: a density times the number of all points. The weights are not cut off, so
/// `x` must hold only the points of the window.
double mkern1(Kernel kernel, double d, double x0, std::span<const double> x);

/// The kernel-weighted mean of `y` over the points of the window; the plain mean when all lie on its edge.
double mkern(Kernel kernel, double d, double x0, std::span<const double> x, std::span<const double> y);

}  // namespace zub
