/*
 * Kernel smoothing at a point x0 with full width d: kernel_window finds the observations in reach,
 * and the two sums weight whatever values they are given, without a range check.
 */
#include "numeric/smoothing/kernels.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "numeric/statistics.h"

namespace zub {
namespace {

/// The kernel as a density on [-1, 1].
double kernel_density(Kernel kernel, double u) {
  // Holds only for u within [-1, 1]; at u = 2 the triangle would give -1, not 0.
  switch (kernel) {
    case Kernel::triangle: return 1 - std::abs(u);
    case Kernel::quartic: return 15.0 / 16 * (1 - u * u) * (1 - u * u);
    case Kernel::epanechnikov: return 0.75 * (1 - u * u);
    case Kernel::uniform: break;
  }
  return 0.5;
}

}  // namespace

// Bisection needs x in ascending order; values exactly d / 2 away are included.
PointWindow kernel_window(std::span<const double> x, double x0, double d) {
  const auto first = std::partition_point(x.begin(), x.end(), [&](double v) { return v < x0 - d / 2; });
  const auto end = std::partition_point(first, x.end(), [&](double v) { return v <= x0 + d / 2; });
  return {first - x.begin(), end - first};
}

double mkern1(Kernel kernel, double d, double x0, std::span<const double> x) {
  const double half_width = d / 2;
  double sum = 0;
  for (const double value : x) sum += kernel_density(kernel, (x0 - value) / half_width);
  // Not divided by the number of values, so over all x0 it integrates to their count.
  return sum / half_width;
}

double mkern(Kernel kernel, double d, double x0, std::span<const double> x, std::span<const double> y) {
  const double half_width = d / 2;
  double total = 0;
  double sum = 0;
  for (Index i = 0; i < std::ssize(x); ++i) {
    const double weight = kernel_density(kernel, (x0 - x[i]) / half_width);
    total += weight;
    sum += weight * y[i];
  }
  // With d = 4, x0 = 0 and x = {-2, 2}, all but the uniform kernel weigh 0, and the plain mean
  // avoids 0 / 0.
  return total > EPSI2 ? sum / total : xmean(y);
}

}  // namespace zub
