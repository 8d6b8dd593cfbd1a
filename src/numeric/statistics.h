#pragma once

// Means, standard deviations and quantiles of a list of values. A list of weights may be empty: all are
// then 1.

#include <span>

namespace zub {

/// The sums behind a weighted mean and variance.
struct WeightedMoments {
  double weight = 0;   ///< the sum of the weights
  double sum = 0;      ///< of the weighted values
  double mean = 0;     ///< 0 unless `weight` is positive
  double squares = 0;  ///< the weighted sum of squared deviations from the mean; likewise
};

/// The mean of equal values is exactly that value, so they have no variance at all.
WeightedMoments moments_of(std::span<const double> x, std::span<const double> weights = {});

/// The weighted mean; 0 unless the weights have a positive sum.
double xmean(std::span<const double> x, std::span<const double> weights = {});

/// What a sum of squares is divided by to give a variance: the total weight less 1, or 1 for a total of at
/// most 1.
inline double variance_divisor(double weight) { return weight > 1 ? weight - 1 : 1; }

/// The weighted standard deviation, with `variance_divisor`.
double xstd(const WeightedMoments& moments);

/// The p-quantile of ascending values: the value of rank (n + 1) p, interpolated linearly; 0 when there are
/// none.
double quantf(std::span<const double> sorted, double p);

}  // namespace zub
