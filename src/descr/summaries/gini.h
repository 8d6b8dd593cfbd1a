#pragma once

#include <span>

namespace zub::descr {

/// Sums over all pairs i < j of weighted values.
struct PairSums {
  double weight = 0;    ///< of w(i) w(j)
  double distance = 0;  ///< of w(i) w(j) |x(i) - x(j)|
};

/// Takes the time of one sort.
PairSums pair_sums(std::span<const double> x, std::span<const double> w);

/// The Gini coefficient: half the mean distance between two different cases, relative to the mean. It is 0
/// where that is not defined.
double xgini(std::span<const double> x, std::span<const double> w);

}  // namespace zub::descr
