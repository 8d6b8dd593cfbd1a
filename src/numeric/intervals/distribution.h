#pragma once

// Distribution functions of interval-valued observations: for each observation only an interval [lower,
// upper] is known that holds its true value.

#include <optional>
#include <span>

#include "base/array.h"

namespace zub {

/// The distribution function at the distinct end points of all intervals, each of width above 0.
struct IntervalDistribution {
  Array<double> points;  ///< the distinct end points, ascending
  Array<double> below;   ///< share of the intervals that end at or before the point: the lower bound of F
  Array<double> begun;   ///< share of those that begin at or before it: the upper bound of F
  Array<double> spread;  ///< F when each observation is spread evenly over its interval: G
};

/// The distinct values of both bounds, ascending.
Array<double> end_points(std::span<const double> lower, std::span<const double> upper);

IntervalDistribution interval_distribution(std::span<const double> lower, std::span<const double> upper);

/// G at each of `at`, which may be in any order: the mean over the intervals of the share of each that lies
/// below the point.
Array<double> spread_at(std::span<const double> lower, std::span<const double> upper,
                        std::span<const double> at);

/// For each interval, the mean of the evenly spread distribution beyond its lower bound; nothing when some
/// lower bound has no mass beyond it.
std::optional<Array<double>> means_beyond(std::span<const double> lower, std::span<const double> upper);

/// For each interval i, the means of the lower bounds and of the upper bounds that lie within it; 0 when
/// there are none.
struct InnerMeans {
  Array<double> lower;
  Array<double> upper;
};
InnerMeans inner_means(std::span<const double> lower, std::span<const double> upper);

/// The self-consistent distribution function at `points` (ascending, and holding every bound): F(g) is the
/// mean over the intervals of the conditional probability, under F, of a value up to g. Begins at `start`
/// and repeats until no value changes by more than `tolerance`.
struct SelfConsistentDistribution {
  Array<double> values;
  int iterations = 0;  ///< that ended without convergence
  bool converged = false;
};
SelfConsistentDistribution self_consistent(std::span<const double> lower, std::span<const double> upper,
                                           std::span<const double> points, Array<double> start,
                                           double tolerance, int limit);

}  // namespace zub
