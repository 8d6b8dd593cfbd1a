/*
 * Computes weighted sums, means, standard deviations and quantiles. The sums share one template,
 * which reads an empty list of weights as all ones. The mean takes an estimate and a correcting
 * pass, and the squared deviations need a further pass once the mean is final. Quantiles stand
 * apart and rely on the caller to have sorted the values.
 */
#include "numeric/statistics.h"

#include <algorithm>
#include <cmath>

#include "base/array.h"

namespace zub {

namespace {

/// The weighted sum of `term(x)`. Four partial sums let the additions overlap.
template <class Term>
double weighted_sum(std::span<const double> x, std::span<const double> weights, Term term) {
  constexpr Index lanes = 4;
  const auto sum_of = [&](auto summand) {
    double sums[lanes] = {};
    Index i = 0;
    for (; i + lanes <= std::ssize(x); i += lanes) {
      for (Index lane = 0; lane < lanes; ++lane) sums[lane] += summand(i + lane);
    }
    for (; i < std::ssize(x); ++i) sums[0] += summand(i);
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
  };
  if (weights.empty()) return sum_of([&](Index i) { return term(x[i]); });
  return sum_of([&](Index i) { return weights[i] * term(x[i]); });
}

/// All but the squares.
WeightedMoments first_moments(std::span<const double> x, std::span<const double> weights) {
  WeightedMoments moments{.weight = weighted_sum(x, weights, [](double) { return 1.0; }),
                          .sum = weighted_sum(x, weights, [](double value) { return value; })};
  // The negated test also stops a total that is not a number, before the division.
  if (!(moments.weight > 0)) return moments;

  // The deviations from a first estimate correct its rounding error (Chan, Golub and LeVeque 1983).
  const double estimate = moments.sum / moments.weight;
  const double drift = weighted_sum(x, weights, [=](double value) { return value - estimate; });
  // An infinite value or an overflowing sum spoils the drift, so the plain estimate stands.
  moments.mean = std::isfinite(drift) ? estimate + drift / moments.weight : estimate;
  return moments;
}

}  // namespace

WeightedMoments moments_of(std::span<const double> x, std::span<const double> weights) {
  WeightedMoments moments = first_moments(x, weights);
  const auto squared_deviation = [mean = moments.mean](double value) {
    return (value - mean) * (value - mean);
  };
  if (moments.weight > 0) moments.squares = weighted_sum(x, weights, squared_deviation);
  return moments;
}

double xmean(std::span<const double> x, std::span<const double> weights) {
  return first_moments(x, weights).mean;
}

double xstd(const WeightedMoments& moments) {
  // Negative weights can make the sum of squares negative, which has no real root.
  return std::sqrt(std::max(moments.squares, 0.0) / variance_divisor(moments.weight));
}

double quantf(std::span<const double> sorted, double p) {
  if (sorted.empty()) return 0;
  const auto n = static_cast<double>(sorted.size());
  const double rank = (n + 1) * p;
  if (!(rank > 1)) return sorted.front();
  if (rank >= n) return sorted.back();
  // Here 1 < rank < n, so both indices are valid. For 1, 2, 4, 8 and p = 0.5 the rank is 2.5,
  // which gives 2 + 0.5 * (4 - 2) = 3.
  const auto below = static_cast<Index>(rank);
  const double fraction = rank - static_cast<double>(below);
  const double low = sorted[below - 1];
  // The shortcut avoids inf - inf between equal neighbours and 0 * inf at a whole rank.
  return fraction == 0 || low == sorted[below] ? low : low + fraction * (sorted[below] - low);
}

}  // namespace zub
