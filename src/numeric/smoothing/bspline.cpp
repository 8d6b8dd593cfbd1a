#include "numeric/smoothing/bspline.h"

#include <algorithm>
#include <numeric>

namespace zub {

Index BSpline::interv(double x) const {
  return std::upper_bound(knots.begin() + degree + 1, knots.begin() + size(), x) - knots.begin() - 1;
}

// The recurrence of Cox and de Boor raises the degree until `values` is full.
void BSpline::basis(Index l, double x, std::span<double> values) const {
  values[0] = 1;
  for (Index d = 1; d < std::ssize(values); ++d) {
    double carried = 0;
    for (Index j = 0; j < d; ++j) {
      const double left = knots[l + 1 + j - d];
      const double right = knots[l + 1 + j];
      const double share = values[j] / (right - left);
      values[j] = carried + (right - x) * share;
      carried = (x - left) * share;
    }
    values[d] = carried;
  }
}

// The derivative of a spline is a spline of one degree less, with differenced coefficients.
Array<double> BSpline::spld(double x) const {
  const Index l = interv(x);
  Array<double> local(coefficients.begin() + l - degree, coefficients.begin() + l + 1);
  Array<double> values(degree + 1);
  Array<double> derivatives(degree + 1);
  for (Index d = degree; d >= 0; --d) {
    values.resize(d + 1);
    basis(l, x, values);
    derivatives[degree - d] = std::inner_product(values.begin(), values.end(), local.begin(), 0.0);
    for (Index j = 0; j < d; ++j) {
      local[j] =
          static_cast<double>(d) * (local[j + 1] - local[j]) / (knots[l + 1 + j] - knots[l + 1 + j - d]);
    }
  }
  return derivatives;
}

}  // namespace zub
