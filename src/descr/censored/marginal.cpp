/*
 * Turns the possibly right-censored values of one dimension into step functions and expected
 * values. The public functions sort first and then work along that order, with equal shares of 1/n
 * for exact data or the weights of redistribute_to_the_right under censoring. Weights and tail
 * sums are indexed by sorted position but values and exact by observation, so order[i] has to
 * translate between them. Survivor output is the finished distribution, complemented as the last
 * step.
 */
#include "descr/censored/marginal.h"

#include "base/constants.h"
#include "base/sorting.h"
#include "descr/censored/sample.h"

namespace zub::censored {
namespace {

/// Ascending by value, exact before censored among equal values (`sortdp2a`).
Order km_order(std::span<const double> values, std::span<const char> exact) {
  // The second sort key is 0 for exact and 1 for censored, so a censored value never passes weight
  // to an exact one that equals it.
  Array<double> censored(exact.size());
  for (Index i = 0; i < std::ssize(exact); ++i) censored[i] = exact[i] ? 0 : 1;
  return sortdp2(values, censored);
}

Array<char> censored_in(const Order& order, std::span<const char> exact) {
  Array<char> censored(order.size());
  for (Index i = 0; i < std::ssize(order); ++i) censored[i] = !exact[order[i]];
  return censored;
}

void to_survivor(Array<FunctionPoint>& points) {
  for (FunctionPoint& point : points) point.probability = 1 - point.probability;
}

}  // namespace

Array<FunctionPoint> gdf_edf1(std::span<const double> values, Report report) {
  Array<double> sorted(values.begin(), values.end());
  sortd(sorted);
  Array<FunctionPoint> points;
  const double share = 1.0 / static_cast<double>(sorted.size());
  double cumulative = 0;
  for (Index i = 0; i < std::ssize(sorted); ++i) {
    cumulative += share;
    if (i > 0 && sorted[i] == sorted[i - 1]) {
      points.back().probability = cumulative;
    } else {
      points.push_back({sorted[i], cumulative});
    }
  }
  if (report == Report::survivor) to_survivor(points);
  return points;
}

Array<FunctionPoint> gdf_edf2(std::span<const double> values, std::span<const char> exact, Report report) {
  const Order order = km_order(values, exact);
  const Array<double> weights = redistribute_to_the_right(censored_in(order, exact));
  Array<FunctionPoint> points;
  double cumulative = 0;
  for (Index i = 0; i < std::ssize(order); ++i) {
    const double value = values[order[i]];
    // Position 0 is kept even without weight, so points.back() below has an element to refer to.
    // Values 1 (censored), 2 and 3 give the points (1, 0), (2, 0.5) and (3, 1).
    if (i > 0 && weights[i] < EPSI1) continue;
    cumulative += weights[i];
    if (i > 0 && value == points.back().value) {
      points.back().probability = cumulative;
    } else {
      points.push_back({value, cumulative});
    }
  }
  if (report == Report::survivor) to_survivor(points);
  return points;
}

Array<double> km_expected_values(std::span<const double> values, std::span<const char> exact) {
  const Order order = km_order(values, exact);
  const Index n = std::ssize(order);
  const Array<double> weights = redistribute_to_the_right(censored_in(order, exact));
  const TailSums tails = tail_sums(weights, gather(values, order));
  Array<double> expected(values.begin(), values.end());
  // The loop stops before the last position, which has nothing above it and keeps its own value.
  // For 1, 2 (censored), 4, 6 the tail at 2 holds weight 0.75 and weighted sum 3.75, so its
  // expected value is 5.
  for (Index i = 0; i + 1 < n; ++i) {
    const int unit = order[i];
    if (exact[unit]) continue;
    expected[unit] = tails.weights[i] > 0 ? tails.weighted_values[i] / tails.weights[i] : 0;
  }
  return expected;
}

}  // namespace zub::censored
