/*
 * Sorts the values once and sums the distances of all pairs in a single pass, from which the Gini
 * coefficient follows.
 */
#include "descr/summaries/gini.h"

#include "base/sorting.h"
#include "numeric/statistics.h"

namespace zub::descr {

PairSums pair_sums(std::span<const double> x, std::span<const double> w) {
  const Order order = sortdp(x);
  const Array<double> values = gather(x, order);
  const Array<double> weights = gather(w, order);
  PairSums sums;
  double weight_below = 0;
  double distance_below = 0;  // from the current value to all smaller ones, weighted
  for (Index i = 1; i < std::ssize(values); ++i) {
    weight_below += weights[i - 1];
    // A step up adds the same gap to the distance from every smaller value. For 1, 2, 4 with unit
    // weights this gives 1, then 1 + 2 * 2 = 5, in total 6.
    distance_below += weight_below * (values[i] - values[i - 1]);
    sums.weight += weights[i] * weight_below;
    sums.distance += weights[i] * distance_below;
  }
  return sums;
}

double xgini(std::span<const double> x, std::span<const double> w) {
  const PairSums pairs = pair_sums(x, w);
  const double mean = xmean(x, w);
  // That example yields 6 / (2 * 3 * 7/3), about 0.43.
  return pairs.weight > 0 && mean != 0 ? pairs.distance / (2 * pairs.weight * mean) : 0;
}

}  // namespace zub::descr
