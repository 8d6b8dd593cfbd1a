#include "numeric/smoothing/smoothing_spline.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "numeric/linalg/band.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

constexpr double tolerance = 0.01;  ///< the share by which a residual sum may miss its target

struct WeightedPoints {
  std::span<const double> x, y, w;
};

/// `count` knots for a spline of degree `k` over `x`. They lie at data points, symmetrically and as evenly by
/// rank as can be, the longer intervals outermost.
Array<double> place_knots(std::span<const double> x, Index k, Index count) {
  const Index steps = std::ssize(x) - 1;
  const Index intervals = count - 2 * k - 1;
  const Index spare_steps = steps % intervals;
  Array<double> knots(count);
  Index left = k;
  Index right = count - k - 1;
  Index rank = 0;  // of the last knot from either end
  for (; left < right; ++left, --right) {
    knots[left] = x[rank];
    knots[right] = x[steps - rank];
    rank += steps / intervals + (left - k < spare_steps / 2 ? 1 : 0);
  }
  if (left == right) knots[left] = spare_steps % 2 == 0 ? x[rank] : (x[rank] + x[rank + 1]) / 2;

  const Index last = count - k - 1;
  for (Index v = 1; v <= k; ++v) {
    knots[k - v] = knots[k - v + 1] - (knots[k + 1] - knots[k]);
    knots[last + v] = knots[last + v - 1] + (knots[last] - knots[last - 1]);
  }
  return knots;
}

/// The least-squares problem for the coefficients of a spline with given knots.
class SplineProblem {
 public:
  SplineProblem(const WeightedPoints& points, const BSpline& spline)
      : normal_matrix(spline.size(), spline.degree + 2),
        right_side(spline.size()),
        points_(points),
        basis_(std::ssize(points.x), spline.degree + 1) {
    for (Index i = 0; i < basis_.rows(); ++i) {
      const Index l = spline.interv(points.x[i]);
      const Index first = first_.emplace_back(l - spline.degree);
      spline.basis(l, points.x[i], basis_.row(i));
      normal_matrix.add_outer_product(first, points.w[i], basis_.row(i));
      daxpy(points.w[i] * points.y[i], basis_.row(i), std::span(right_side).subspan(first));
    }
  }

  double residual_sum(std::span<const double> coefficients) const {
    double sum = 0;
    for (Index i = 0; i < basis_.rows(); ++i) {
      const double residual = points_.y[i] - ddot(basis_.row(i), coefficients.subspan(first_[i]));
      sum += points_.w[i] * residual * residual;
    }
    return sum;
  }

  const WeightedPoints& points() const { return points_; }

  SymmetricBand normal_matrix;  ///< one diagonal wider than it needs, to take the penalty
  Array<double> right_side;

 private:
  WeightedPoints points_;
  Matrix basis_;        ///< for each point, the B-splines that are not 0 there
  Array<Index> first_;  ///< and which is the first of them
};

/// The quadratic form of the coefficients that sums the squared jumps of the highest derivative at the
/// interior knots, each made free of scale by the lengths of the two intervals beside it.
SymmetricBand jump_penalty(const BSpline& spline) {
  const Index k = spline.degree;
  const Array<double>& t = spline.knots;
  SymmetricBand penalty(spline.size(), k + 2);
  Array<double> jumps(k + 2);
  for (Index l = k + 1; l < spline.size(); ++l) {
    const double scale = std::sqrt(t[l + 1] - t[l]) * std::sqrt(t[l] - t[l - 1]);
    const Index first = l - k - 1;
    for (Index j = first; j <= l; ++j) {
      double jump = (t[j + k + 1] - t[j]) / scale;
      for (Index p = j; p <= j + k + 1; ++p) {
        if (p != l) jump *= scale / (t[l] - t[p]);
      }
      jumps[j - first] = jump;
    }
    penalty.add_outer_product(first, 1, jumps);
  }
  return penalty;
}

bool meets(double residual_sum, double target) {
  return std::abs(residual_sum - target) < tolerance * target;
}

/// The factor of A + P/p, raising `p` while rounding leaves that sum indefinite.
std::optional<SymmetricBand> penalised_factor(const SymmetricBand& normal_matrix,
                                              const SymmetricBand& penalty, double& p) {
  for (; p > 0 && std::isfinite(p); p *= 10) {
    SymmetricBand sum = normal_matrix;
    sum.add(1 / p, penalty);
    if (sum.bandet()) return sum;
  }
  return std::nullopt;
}

/// The residual sum of the least-squares polynomial, which is the spline without interior knots.
double polynomial_residual_sum(const WeightedPoints& points, Index degree) {
  const SplineProblem problem(points, {degree, place_knots(points.x, degree, 2 * degree + 2)});
  SymmetricBand factor = problem.normal_matrix;
  return factor.bandet() ? problem.residual_sum(factor.bansol(problem.right_side)) : 0;
}

/// Begins with a heavy penalty 1/p, and relaxes it by Newton's method on the reciprocal root of the residual
/// sum, which is concave and nearly linear in p.
SplineOutcome penalise(const SplineProblem& problem, const SplineOptions& options, BSpline& spline) {
  constexpr int max_stiffenings = 20;
  const double target = options.smoothing;
  const double stiffest_sum = polynomial_residual_sum(problem.points(), spline.degree);
  const SymmetricBand penalty = jump_penalty(spline);
  double p = 0.0001 / std::ranges::max(problem.points().w);
  for (int steps = 0, stiffenings = 0;;) {
    const auto factor = penalised_factor(problem.normal_matrix, penalty, p);
    if (!factor) return SplineOutcome::singular;
    spline.coefficients = factor->bansol(problem.right_side);
    const double sum = problem.residual_sum(spline.coefficients);
    if (meets(sum, target)) return SplineOutcome::smoothing;
    if (sum < target) {
      if (steps > 0) return SplineOutcome::overshot;
      if (sum >= (1 - tolerance) * stiffest_sum || ++stiffenings > max_stiffenings) {
        return SplineOutcome::polynomial;
      }
      p /= 10;  // with many points, the first penalty was not heavy enough
      continue;
    }
    if (++steps >= options.max_iterations) return SplineOutcome::too_many_iterations;

    const Array<double> pull = penalty.times(spline.coefficients);
    const double slope = -2 * ddot(pull, factor->bansol(pull)) / (p * p * p);  // of the residual sum, by p
    p += 2 * sum * (1 - std::sqrt(sum / target)) / slope;
  }
}

std::optional<SplineOutcome> fault_of(const WeightedPoints& points, const SplineOptions& options) {
  if (options.degree < 2 || std::ssize(points.x) < 2 * options.degree || options.smoothing < 0 ||
      !all_finite(points.x) || !all_finite(points.y)) {
    return SplineOutcome::invalid_arguments;
  }
  if (!std::ranges::all_of(points.w, [](double w) { return w > 0; })) return SplineOutcome::bad_weight;
  if (std::ranges::adjacent_find(points.x, std::greater_equal{}) != points.x.end()) {
    return SplineOutcome::not_increasing;
  }
  return std::nullopt;
}

/// Fits with the knots that `spline` has; nothing when they are too few.
std::optional<SplineOutcome> fit(const WeightedPoints& points, const SplineOptions& options,
                                 BSpline& spline) {
  const SplineProblem problem(points, spline);
  SymmetricBand factor = problem.normal_matrix;
  if (!factor.bandet()) return SplineOutcome::singular;
  spline.coefficients = factor.bansol(problem.right_side);
  if (options.smoothing == 0) return SplineOutcome::interpolating;
  const double sum = problem.residual_sum(spline.coefficients);
  if (meets(sum, options.smoothing)) return SplineOutcome::smoothing;
  if (sum < options.smoothing) return penalise(problem, options, spline);
  if (spline.size() == std::ssize(points.x)) return SplineOutcome::interpolating;
  return std::nullopt;
}

}  // namespace

SplineFit splf(std::span<const double> x, std::span<const double> y, std::span<const double> w,
               const SplineOptions& options) {
  const WeightedPoints points{x, y, w};
  if (const auto fault = fault_of(points, options)) return {*fault};
  const Index k = options.degree;
  const Index fewest = 3 * k + 1;
  const Index most = std::ssize(x) + k + 1;

  // The knots beyond the fewest are 0, 3, 5, 8, 13, ...: Fibonacci numbers.
  Index count = options.smoothing == 0 ? most : fewest;
  for (Index extra = 3, next = 5; count <= options.max_knots; extra = std::exchange(next, extra + next)) {
    BSpline spline{k, place_knots(x, k, count)};
    if (const auto outcome = fit(points, options, spline)) return {*outcome, std::move(spline)};
    count = std::min(fewest + extra, most);
  }
  return {SplineOutcome::too_many_knots};
}

}  // namespace zub
