/*
 * Approximates derivatives from function values at points shifted by one step along each axis. The
 * gradient and the Hessian build on the same shifted values but pass different relative steps, and
 * one failed evaluation discards the whole result.
 */
#include "numeric/minimise/finite_differences.h"

#include <algorithm>
#include <cmath>

namespace zub {
namespace {

using namespace points;

/// The points one step along each axis.
struct Neighbours {
  Array<double> step;
  Array<double> value;
};

std::optional<Neighbours> neighbours(Objective& objective, const Point& centre, double relative_step) {
  Neighbours result;
  for (Index i = 0; i < std::ssize(centre); ++i) {
    // The floor of 1 keeps the step from vanishing at a zero coordinate.
    result.step.push_back(relative_step * std::max(std::abs(centre[i]), 1.0));
    Point x = centre;
    x[i] += result.step[i];
    const auto value = objective.value_at(x);
    if (!value) return std::nullopt;
    result.value.push_back(*value);
  }
  return result;
}

}  // namespace

std::optional<Array<double>> fstofd(Objective& objective, const ValuedPoint& point, double rnoise) {
  const auto near = neighbours(objective, point.x, std::sqrt(rnoise));
  if (!near) return std::nullopt;
  Array<double> gradient(point.x.size());
  for (Index i = 0; i < std::ssize(gradient); ++i)
    gradient[i] = (near->value[i] - point.value) / near->step[i];
  return gradient;
}

std::optional<SplitPackedSymmetric> sndofd(Objective& objective, const ValuedPoint& point, double rnoise) {
  // Division by a product of two steps magnifies noise, so the step is longer than for the
  // gradient: 1e-4 against 1e-6 when `rnoise` is 1e-12.
  const auto near = neighbours(objective, point.x, std::cbrt(rnoise));
  if (!near) return std::nullopt;
  const auto& [step, value] = *near;

  SplitPackedSymmetric hessian(std::ssize(point.x));
  for (Index i = 0; i < hessian.order(); ++i) {
    for (Index j = i; j < hessian.order(); ++j) {
      Point x = point.x;
      // When i == j both steps add up, which gives (f(x + 2h) - 2 f(x + h) + f(x)) / h^2.
      x[i] += step[i];
      x[j] += step[j];
      const auto corner = objective.value_at(x);
      if (!corner) return std::nullopt;
      hessian(j, i) = ((point.value - value[i]) + (*corner - value[j])) / (step[i] * step[j]);
    }
  }
  return hessian;
}

}  // namespace zub
