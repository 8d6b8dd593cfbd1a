#include "numeric/minimise/backtracking.h"

#include <algorithm>
#include <cmath>

#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

using namespace points;

constexpr double sufficient_decrease = 1e-4;  ///< the share of the predicted decrease that is demanded
constexpr double nearly_all = 0.99;           ///< of the longest step

/// A step factor that was rejected.
struct Rejected {
  double lambda;
  double excess;  ///< of the function over its tangent, divided by lambda^2
};

/// The minimum of the parabola through the only trial, or of the cubic through the last two, kept between a
/// tenth and a half of the latest factor.
double shortened(double slope, const Rejected& latest, const std::optional<Rejected>& earlier) {
  const double shortest = 0.1 * latest.lambda;
  const double longest = 0.5 * latest.lambda;
  if (!earlier) return std::max(shortest, -slope / (2 * latest.excess));

  const double width = latest.lambda - earlier->lambda;
  const double a = (latest.excess - earlier->excess) / width;
  const double b = (latest.lambda * earlier->excess - earlier->lambda * latest.excess) / width;
  // Of the two equal forms of the root, the one that does not cancel. The first also serves when a is 0.
  const double root = std::sqrt(b * b - 3 * a * slope);
  const double lambda = b > 0 ? -slope / (b + root) : (root - b) / (3 * a);
  return std::isfinite(lambda) ? std::clamp(lambda, shortest, longest) : longest;
}

}  // namespace

std::optional<BacktrackResult> lnsrch(Objective& objective, const ValuedPoint& origin,
                                      std::span<const double> gradient, Array<double> step,
                                      StepLimits limits) {
  const double length = dnrm2(step);
  if (length > limits.STEPMX) step = scaled(limits.STEPMX / length, step);
  const double slope = ddot(gradient, step);
  if (!(slope <= 0) || !std::isfinite(length)) return BacktrackResult{origin};
  const double smallest_factor = limits.TOLSP / relative_length(step, origin.x);

  std::optional<Rejected> earlier;
  for (double lambda = 1;;) {
    Point x = moved(origin.x, lambda, step);
    const auto value = objective.value_at(x);
    if (!value) return std::nullopt;
    if (*value <= origin.value + sufficient_decrease * lambda * slope) {
      const bool longest = !earlier && length > nearly_all * limits.STEPMX;
      return BacktrackResult{{std::move(x), *value}, true, longest};
    }
    if (lambda <= smallest_factor) return BacktrackResult{origin};

    const Rejected latest{lambda, (*value - origin.value - slope * lambda) / (lambda * lambda)};
    lambda = shortened(slope, latest, earlier);
    earlier = latest;
  }
}

double relative_length(std::span<const double> step, std::span<const double> x) {
  double largest = 0;
  for (Index i = 0; i < std::ssize(x); ++i) {
    largest = std::max(largest, std::abs(step[i]) / std::max(std::abs(x[i]), 1.0));
  }
  return largest;
}

}  // namespace zub
