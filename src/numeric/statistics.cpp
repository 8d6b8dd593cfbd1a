#include "numeric/statistics.h"

#include <algorithm>
#include <cmath>

#include "base/array.h"

namespace zub {

WeightedMoments moments_of(std::span<const double> x, std::span<const double> weights) {
  const auto weight_of = [&](Index i) { return weights.empty() ? 1 : weights[i]; };
  WeightedMoments moments;
  for (Index i = 0; i < std::ssize(x); ++i) {
    moments.weight += weight_of(i);
    moments.sum += weight_of(i) * x[i];
  }
  if (!(moments.weight > 0)) return moments;

  // The deviations from the first estimate of the mean correct its rounding error (Chan, Golub and LeVeque
  // 1983).
  moments.mean = moments.sum / moments.weight;
  double drift = 0;
  for (Index i = 0; i < std::ssize(x); ++i) drift += weight_of(i) * (x[i] - moments.mean);
  if (std::isfinite(drift)) moments.mean += drift / moments.weight;

  for (Index i = 0; i < std::ssize(x); ++i) {
    const double deviation = x[i] - moments.mean;
    moments.squares += weight_of(i) * deviation * deviation;
  }
  return moments;
}

double xmean(std::span<const double> x, std::span<const double> weights) {
  return moments_of(x, weights).mean;
}

double xstd(const WeightedMoments& moments) {
  return std::sqrt(std::max(moments.squares, 0.0) / variance_divisor(moments.weight));
}

double quantf(std::span<const double> sorted, double p) {
  if (sorted.empty()) return 0;
  const auto n = static_cast<double>(sorted.size());
  const double rank = (n + 1) * p;
  if (!(rank > 1)) return sorted.front();
  if (rank >= n) return sorted.back();
  const auto below = static_cast<Index>(rank);
  const double fraction = rank - static_cast<double>(below);
  const double low = sorted[below - 1];
  return fraction == 0 || low == sorted[below] ? low : low + fraction * (sorted[below] - low);
}

}  // namespace zub
