/*
 * Turns set-valued cases into per-value sums and then iterates a probability estimate over them.
 * Both entry points rest on one summing helper, which takes a weight per set and hides whether the
 * sets are ranges or lists. The bounds need one round of such sums; the estimate repeats it, with
 * weights recomputed from the current probabilities before each update.
 */
#include "numeric/intervals/discrete.h"

#include <algorithm>
#include <cmath>

namespace zub {
namespace {

/// For each value c, the sum of weight(j) over the sets j that hold it.
template <class Weight>
Array<long double> sum_over_sets(const DiscreteSets& sets, Weight weight) {
  // The extra slot takes the subtraction at last + 1 when a range ends at the highest value; it is
  // dropped before returning.
  Array<long double> sums(sets.values + 1);
  if (sets.are_ranges()) {  // through a difference array
    for (Index j = 0; j < sets.cases(); ++j) {
      const long double w = weight(j);
      sums[sets.first[j]] += w;
      // With 4 values, a range 1..2 of weight w leaves +w at 1 and -w at 3, and the running sum
      // gives 0, w, w, 0.
      sums[sets.last[j] + 1] -= w;
    }
    for (Index c = 1; c <= sets.values; ++c) sums[c] += sums[c - 1];
  } else {
    for (Index j = 0; j < sets.cases(); ++j) {
      const long double w = weight(j);
      for (Index k = sets.offsets[j]; k < sets.offsets[j + 1]; ++k) sums[sets.members[k]] += w;
    }
  }
  sums.pop_back();
  return sums;
}

Index set_size(const DiscreteSets& sets, Index j) {
  return sets.are_ranges() ? sets.last[j] - sets.first[j] + 1 : sets.offsets[j + 1] - sets.offsets[j];
}

}  // namespace

DiscreteBounds discrete_bounds(const DiscreteSets& sets) {
  DiscreteBounds bounds{Array<double>(sets.values)};
  for (Index j = 0; j < sets.cases(); ++j) {
    if (set_size(sets, j) == 1)
      ++bounds.only[sets.are_ranges() ? sets.first[j] : sets.members[sets.offsets[j]]];
  }
  const Array<long double> possible = sum_over_sets(sets, [](Index) { return 1; });
  // Relies on there being no empty sets, since the size is a divisor.
  const Array<long double> spread =
      sum_over_sets(sets, [&](Index j) { return 1 / static_cast<long double>(set_size(sets, j)); });
  bounds.possible.assign(possible.begin(), possible.end());
  bounds.spread.assign(spread.begin(), spread.end());
  return bounds;
}

DiscreteEstimate discrete_self_consistent(const DiscreteSets& sets, Array<double> start, double tolerance,
                                          int limit,
                                          const std::function<void(int, std::span<const double>)>& each) {
  DiscreteEstimate estimate{std::move(start)};
  Array<double>& x = estimate.probabilities;
  Array<long double> prefix(sets.values + 1);  // of x, for the sums over ranges
  Array<long double> totals(sets.cases());     // of x over each set
  const long double cases = static_cast<long double>(sets.cases());
  for (int pass = 0;;) {
    if (sets.are_ranges()) {
      for (Index c = 0; c < sets.values; ++c) prefix[c + 1] = prefix[c] + x[c];
      for (Index j = 0; j < sets.cases(); ++j) totals[j] = prefix[sets.last[j] + 1] - prefix[sets.first[j]];
    } else {
      for (Index j = 0; j < sets.cases(); ++j) {
        long double total = 0;
        for (Index k = sets.offsets[j]; k < sets.offsets[j + 1]; ++k) total += x[sets.members[k]];
        totals[j] = total;
      }
    }
    // Case j gives value c the share x_c / total_j, so value c receives x_c times the sum of 1 / total_j.
    const Array<long double> shares =
        sum_over_sets(sets, [&](Index j) -> long double { return totals[j] > 0 ? 1 / totals[j] : 0; });
    double change = 0;
    for (Index c = 0; c < sets.values; ++c) {
      // Sets {0} and {0, 1} with x = (0.5, 0.5) have totals 0.5 and 1, so the shares are 3 and 1
      // and x becomes (0.75, 0.25). A value at 0 stays at 0.
      const double next = static_cast<double>(x[c] * shares[c] / cases);
      change = std::max(change, std::abs(next - x[c]));
      x[c] = next;
    }
    if (change <= tolerance) {
      estimate.converged = true;
    } else {
      ++estimate.iterations;
    }
    if (each) each(pass++, x);
    // Tested after the update, so even a limit of 0 performs one pass.
    if (estimate.converged || estimate.iterations >= limit) return estimate;
  }
}

}  // namespace zub
