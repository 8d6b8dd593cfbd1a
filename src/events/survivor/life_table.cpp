/*
 * Computes a life table from weighted exits. A backward pass first finds the weight that outlasts
 * each interval; a forward pass then adds a row per interval and carries along the survivor
 * function and the sum for its standard error. Both describe the start of an interval until its
 * row is filled, and are updated only after that.
 */
#include "events/survivor/life_table.h"

#include <cmath>
#include <numeric>

#include "events/survivor/rounding.h"

namespace zub::events {
namespace {

double sum(std::span<const double> values) { return std::accumulate(values.begin(), values.end(), 0.0); }

/// For each interval, the weight that outlasts it. Summed from the end, so that it finally is exactly 0.
Array<double> outlasting(const IntervalCounts& counts) {
  Array<double> weights(counts.censored.size());
  // Exits of 5, 3 and 2 give 5, 2 and 0. An exact 0 matters because the forward pass stops when
  // nobody enters.
  for (Index i = std::ssize(weights) - 1; i > 0; --i) {
    weights[i - 1] = weights[i] + sum(counts.events.row(i)) + counts.censored[i];
  }
  return weights;
}

std::optional<double> if_positive(double value) { return value > 0 ? std::optional(value) : std::nullopt; }

/// Fills in the densities and rates of a closed interval, in which the share `q` of the exposed has an event.
void estimate_interval(LifeTableRow& row, double width, double q, double greenwood_sum) {
  for (DestinationEstimates& destination : row.destinations) {
    const double probability = destination.events / row.exposed;
    destination.density.value = row.survivor * probability / width;
    destination.rate.value = 2 * probability / ((2 - q) * width);
  }
  // Without events the errors below would divide by 0. A row without destinations has q = 0 and
  // leaves here too, so the first destination exists below.
  if (row.destinations.size() > 1 || q == 0) return;

  auto& [events, density, rate] = row.destinations[0];
  const double half_step = q / (2 - q);  // the rate times half the width
  density.error = if_positive(*density.value * std::sqrt((1 - q) / events + greenwood_sum));
  rate.error = if_positive(*rate.value * std::sqrt((1 - half_step * half_step) / events));
}

}  // namespace

LifeTable life_table(const IntervalCounts& counts, std::span<const double> starts, double cfrac) {
  const Array<double> staying = outlasting(counts);
  LifeTable table;
  double survivor = 1;
  double greenwood_sum = 0;
  for (Index i = 0; i < std::ssize(starts); ++i) {
    const double events = sum(counts.events.row(i));
    // With cfrac = 0.5, 4 censored episodes add 2 to the exposed.
    const double spared = staying[i] + (1 - cfrac) * counts.censored[i];  // exposed without an event
    const double entering = staying[i] + events + counts.censored[i];
    if (entering <= 0) break;

    LifeTableRow& row = table.rows.emplace_back(LifeTableRow{.start = starts[i],
                                                             .entering = entering,
                                                             .censored = counts.censored[i],
                                                             .exposed = spared + events,
                                                             .survivor = survivor});
    row.survivor_error = survivor * std::sqrt(greenwood_sum);
    for (const double count : counts.events.row(i)) row.destinations.push_back({.events = count});
    // The open interval has no width, so its row keeps its counts and survivor function but gets
    // no density or rate.
    if (i + 1 == std::ssize(starts)) break;

    const double width = starts[i + 1] - starts[i];
    row.midpoint = std::midpoint(starts[i], starts[i + 1]);
    // This happens with cfrac = 1 when all who enter are censored. Nobody is left for a later
    // interval then.
    if (row.exposed <= 0) break;
    const double q = events / row.exposed;
    estimate_interval(row, width, q, greenwood_sum);

    survivor *= spared / row.exposed;
    // If nobody is spared, the survivor function is 0 and the term would be infinite.
    if (spared > 0) greenwood_sum += q / spared;
    if (!table.median && at_most(survivor, 0.5)) {
      // Linear interpolation: a fall from 0.6 to 0.4 between 10 and 15 gives 10 + 5 * 0.1 / 0.2 =
      // 12.5. The divisor is not 0, since the function was still above the limit at the start of
      // the interval.
      table.median = starts[i] + width * (row.survivor - 0.5) / (row.survivor - survivor);
    }
  }
  return table;
}

}  // namespace zub::events
