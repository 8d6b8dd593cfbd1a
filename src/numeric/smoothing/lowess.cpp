#include "numeric/smoothing/lowess.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/conversion.h"
#include "base/sorting.h"

namespace zub {
namespace {

/// Shares of the largest distance, or residual, up to which a weight is 1 and beyond which it is 0.
constexpr double negligible_share = 0.001;
constexpr double cutoff_share = 0.999;

struct Points {
  std::span<const double> x, y;
  Array<double> robustness;  ///< the weights that earlier residuals have left the points with
};

constexpr double cube(double x) { return x * x * x; }

/// The value at `x0` of the line fitted with tricube weights to the points `left` to `right` and to later
/// ones that are as near; nothing when all weights are 0.
std::optional<double> lowest(const Points& points, double x0, Index left, Index right) {
  const auto& [x, y, robustness] = points;
  const double radius = std::max(x0 - x[left], x[right] - x0);
  double total = 0, sum_u = 0, sum_y = 0, sum_uu = 0, sum_uy = 0;  // with u = x - x0
  for (Index j = left; j < std::ssize(x); ++j) {
    const double u = x[j] - x0;
    const double distance = std::abs(u);
    if (!(distance <= cutoff_share * radius)) {
      if (u > 0) break;
      continue;
    }
    const double nearness = distance <= negligible_share * radius ? 1 : cube(1 - cube(distance / radius));
    const double weight = nearness * robustness[j];
    total += weight;
    sum_u += weight * u;
    sum_y += weight * y[j];
    sum_uu += weight * u * u;
    sum_uy += weight * u * y[j];
  }
  if (!(total > 0)) return std::nullopt;

  const double mean_u = sum_u / total;
  const double mean_y = sum_y / total;
  const double variance = sum_uu / total - mean_u * mean_u;
  const bool defines_slope = std::sqrt(variance) > negligible_share * (x.back() - x.front());
  return defines_slope ? mean_y - mean_u * (sum_uy / total - mean_u * mean_y) / variance : mean_y;
}

/// One pass over all points, with windows of `size` points.
void fit_all(const Points& points, Index size, double delta, std::span<double> fitted) {
  const std::span<const double> x = points.x;
  const Index n = std::ssize(x);
  Index left = 0;
  Index done = -1;  // the last point that has its value
  for (Index i = 0; done < n - 1;) {
    while (left + size < n && x[i] - x[left] > x[left + size] - x[i]) ++left;
    fitted[i] = lowest(points, x[i], left, left + size - 1).value_or(points.y[i]);
    for (Index j = done + 1; j < i; ++j) {
      const double share = (x[j] - x[done]) / (x[i] - x[done]);
      fitted[j] = share * fitted[i] + (1 - share) * fitted[done];
    }
    for (done = i; done + 1 < n && x[done + 1] == x[i];) fitted[++done] = fitted[i];

    const double reach = x[i] + delta;
    for (i = done + 1; i + 1 < n && x[i + 1] <= reach;) ++i;
  }
}

/// Bisquare weights of the residuals, on the scale of six times their median size.
Array<double> robustness_weights(std::span<const double> y, std::span<const double> fitted) {
  const Index n = std::ssize(y);
  Array<double> weights(n);
  for (Index i = 0; i < n; ++i) weights[i] = std::abs(y[i] - fitted[i]);
  Array<double> sorted = weights;
  sortd(sorted);
  const double scale = 3 * (sorted[n / 2] + sorted[(n - 1) / 2]);
  const auto bisquare = [=](double residual) {
    if (residual <= negligible_share * scale) return 1.0;
    if (residual > cutoff_share * scale) return 0.0;
    const double root = 1 - (residual / scale) * (residual / scale);
    return root * root;
  };
  std::ranges::transform(weights, weights.begin(), bisquare);
  return weights;
}

}  // namespace

Array<double> lowess(std::span<const double> x, std::span<const double> y, double f, int nsteps,
                     double delta) {
  const Index n = std::ssize(x);
  Array<double> fitted(y.begin(), y.end());
  if (n <= 1) return fitted;
  const Index size = std::clamp<Index>(saturated_int<Index>(f * static_cast<double>(n)), 2, n);
  Points points{x, y, Array<double>(n, 1.0)};
  fit_all(points, size, delta, fitted);
  for (int step = 0; step < nsteps; ++step) {
    points.robustness = robustness_weights(y, fitted);
    fit_all(points, size, delta, fitted);
  }
  return fitted;
}

}  // namespace zub
