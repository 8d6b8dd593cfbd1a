#include "numeric/linalg/modified_givens.h"

#include <cmath>
#include <utility>

#include "base/array.h"

namespace zub {
namespace {

constexpr double GAM = 0x1p12;       ///< the step by which a row is rescaled
constexpr double GAMSQ = GAM * GAM;  ///< the step for its weight

/// Brings `weight` into range, at the expense of the two factors that form its row.
void rescale(double& weight, double& first, double& second) {
  while (std::isnormal(weight) && (weight <= 1 / GAMSQ || weight >= GAMSQ)) {
    const double step = weight > 1 ? GAM : 1 / GAM;
    weight /= step * step;
    first *= step;
    second *= step;
  }
}

}  // namespace

ModifiedRotation srotmg(double& d1, double& d2, double x1, double y1) {
  if (y1 == 0) return {};
  const double p1 = d1 * x1;
  const double p2 = d2 * y1;
  ModifiedRotation h;
  if (std::abs(p1 * x1) > std::abs(p2 * y1)) {
    h = {.h12 = p2 / p1, .h21 = -y1 / x1};
  } else {
    h = {.h11 = p1 / p2, .h12 = 1, .h21 = -1, .h22 = x1 / y1};
    std::swap(d1, d2);
  }
  const double determinant = h.h11 * h.h22 - h.h12 * h.h21;
  d1 /= determinant;
  d2 /= determinant;
  rescale(d1, h.h11, h.h12);
  rescale(d2, h.h21, h.h22);
  return h;
}

void srotm(std::span<double> x, std::span<double> y, const ModifiedRotation& h) {
  for (Index i = 0; i < std::ssize(x); ++i) {
    const double old_x = x[i];
    const double old_y = y[i];
    x[i] = h.h11 * old_x + h.h12 * old_y;
    y[i] = h.h21 * old_x + h.h22 * old_y;
  }
}

}  // namespace zub
