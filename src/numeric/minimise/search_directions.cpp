#include "numeric/minimise/search_directions.h"

#include <cmath>

#include "numeric/linalg/products.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

using namespace points;

/// Powell's (1977) bound on the inner product of successive gradients, relative to the new one's square.
constexpr double orthogonality_bound = 0.2;

/// The multiple of the identity that fits the inverse Hessian best along the step (Oren and Spedicato).
double initial_scale(const SecantPair& pair) {
  return ddot(pair.step, pair.change) / ddot(pair.change, pair.change);
}

/// H v, where H is the BFGS update by `pair` of the matrix that `earlier` multiplies with.
template <class Multiply>
Point updated_product(const SecantPair& pair, std::span<const double> v, Multiply earlier) {
  const double curvature = ddot(pair.step, pair.change);
  const double along_step = ddot(pair.step, v) / curvature;
  const Point inner = earlier(moved(v, -along_step, pair.change));
  return moved(inner, along_step - ddot(pair.change, inner) / curvature, pair.step);
}

}  // namespace

Array<double> ConjugateDirections::next(SecantPair latest, std::span<const double> gradient) {
  const double overlap = ddot(gradient, difference(gradient, latest.change));
  const bool restart_due = !restart_ || steps_since_restart_ >= std::ssize(gradient) ||
                           std::abs(overlap) > orthogonality_bound * ddot(gradient, gradient);
  const auto restart_product = [&](std::span<const double> v) {
    return updated_product(*restart_, v, [&](const Point& w) { return scaled(initial_scale(*restart_), w); });
  };

  if (restart_due) {
    restart_ = std::move(latest);
    steps_since_restart_ = 1;
    return scaled(-1, restart_product(gradient));
  }
  ++steps_since_restart_;
  return scaled(-1, updated_product(latest, gradient, restart_product));
}

Array<double> BfgsDirections::next(SecantPair latest, std::span<const double> gradient) {
  const Index n = std::ssize(gradient);
  if (inverse_.empty()) {
    inverse_ = Matrix::identity(n);
    dscal(initial_scale(latest), inverse_.values());
  }

  // H + (1 + y'Hy / s'y) ss' / s'y - (Hy s' + s y'H) / s'y
  const auto& [s, y] = latest;
  const double curvature = ddot(s, y);
  const Point Hy = matrix_product(inverse_, y);
  const double step_weight = 1 + ddot(y, Hy) / curvature;
  for (Index i = 0; i < n; ++i) {
    daxpy((step_weight * s[i] - Hy[i]) / curvature, s, inverse_.row(i));
    daxpy(-s[i] / curvature, Hy, inverse_.row(i));
  }
  return scaled(-1, matrix_product(inverse_, gradient));
}

}  // namespace zub
