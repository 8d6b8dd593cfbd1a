/*
 * Loops over contiguous elements that work in place and allocate nothing. The norm and the
 * rotation divide by the largest magnitude where squares could leave the range of a double.
 */
#include "numeric/linalg/vectors.h"

#include <algorithm>

#include "base/constants.h"

namespace zub {

void daxpy(double a, std::span<const double> x, std::span<double> y) {
  if (a == 0) return;
  for (Index i = 0; i < std::ssize(x); ++i) y[i] += a * x[i];
}

void dscal(double a, std::span<double> x) {
  for (double& value : x) value *= a;
}

void dcopy(std::span<const double> x, std::span<double> y) { std::copy(x.begin(), x.end(), y.begin()); }

void dswap(std::span<double> x, std::span<double> y) {
  for (Index i = 0; i < std::ssize(x); ++i) std::swap(x[i], y[i]);
}

void dclear(std::span<double> x) { std::fill(x.begin(), x.end(), 0.0); }

double dasum(std::span<const double> x) {
  double sum = 0;
  for (const double value : x) sum += std::abs(value);
  return sum;
}

double dnrm2(std::span<const double> x) {
  const double squares = ddot(x, x);
  // The plain root serves while the sum of squares is in range. NaN has to leave here too, since
  // the comparisons in `idamax` can pass over it.
  if (std::isnan(squares) || (squares > DBLMIN / EPSI && squares <= DBLMAX)) return std::sqrt(squares);

  const double largest = max_norm(x);
  // Scaling would turn these into 0 / 0 or infinity / infinity, both NaN.
  if (largest == 0 || std::isinf(largest)) return largest;
  double scaled_squares = 0;
  // For (3e200, 4e200) the squares overflow, but the scaled ones add up to 1.5625, which gives
  // 4e200 * 1.25 = 5e200.
  for (const double value : x) scaled_squares += (value / largest) * (value / largest);
  return largest * std::sqrt(scaled_squares);
}

Index idamax(std::span<const double> x) {
  const auto smaller = [](double a, double b) { return std::abs(a) < std::abs(b); };
  return std::max_element(x.begin(), x.end(), smaller) - x.begin();
}

double max_norm(std::span<const double> x) { return x.empty() ? 0 : std::abs(x[idamax(x)]); }

Index count_nonfinite(std::span<const double> x) {
  return std::count_if(x.begin(), x.end(), [](double value) { return !std::isfinite(value); });
}

double scale_to_unit_range(std::span<double> x) {
  const double largest = max_norm(x);
  if (largest == 0 || !std::isfinite(largest)) return 1;
  // A largest magnitude of 12 has the binary exponent 3, so the power is 8 and 12 becomes 1.5.
  const double power = std::ldexp(1.0, std::ilogb(largest));
  for (double& value : x) value /= power;
  return power;
}

PlaneRotation drotg(double a, double b) {
  if (a == 0 && b == 0) return {};
  const bool first_is_larger = std::abs(a) > std::abs(b);
  const double larger = first_is_larger ? a : b;
  // The ratio is at most 1 in magnitude, so its square cannot overflow. For (3, -4) it is -0.75,
  // hence r = -5, c = -0.6 and s = 0.8.
  const double ratio = (first_is_larger ? b : a) / larger;
  const double r = larger * std::sqrt(1 + ratio * ratio);
  return {.c = a / r, .s = b / r, .r = r};
}

void drot(std::span<double> x, std::span<double> y, double c, double s) {
  if (c == 1 && s == 0) return;
  for (Index i = 0; i < std::ssize(x); ++i) {
    // Both results need both old elements, so they are read before either is overwritten.
    const double old_x = x[i];
    const double old_y = y[i];
    x[i] = c * old_x + s * old_y;
    y[i] = c * old_y - s * old_x;
  }
}

}  // namespace zub
