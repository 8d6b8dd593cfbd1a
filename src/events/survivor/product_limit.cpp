/*
 * Turns the weighted counts of a cohort into a survivor function and reads times and levels back
 * from it. step_counts sets up the times and counts, and product_limit multiplies them into steps.
 * The two lookups search these steps by bisection, so times must ascend and survivor values must
 * not rise. They also need the first step, at time 0 with value 1, as the left end of the first
 * interval.
 */
#include "events/survivor/product_limit.h"

#include <algorithm>
#include <cmath>

#include "events/survivor/rounding.h"

namespace zub::events {
namespace {

/// The counts behind the steps of a survivor function.
Array<RiskCount> step_counts(const Cohort& cohort, int des) {
  Array<double> times = cohort.event_times(des);
  // Events at 2 and 5 and a last ending time of 8 give the times 2, 5, 8; the step at 8 has no
  // events.
  if (cohort.last_time() > (times.empty() ? 0 : times.back())) times.push_back(cohort.last_time());

  Array<RiskCount> counts = cohort.counts(des, times);
  counts.insert(counts.begin(), RiskCount{.time = 0, .at_risk = cohort.initial_weight()});
  counts.back().censored += cohort.censored_at_last_time(des);
  return counts;
}

}  // namespace

SurvivorFunction product_limit(const Cohort& cohort, int des) {
  if (cohort.size() == 0) return {};
  const Array<RiskCount> counts = step_counts(cohort, des);

  SurvivorFunction steps;
  steps.reserve(counts.size());
  double survivor = 1;
  double greenwood_sum = 0;
  for (const RiskCount& count : counts) {
    // With 2 events among 10 at risk, then 1 among 5, the survivor value goes 0.8, 0.64. The sum
    // goes 0.025, 0.075, so the second error is 0.64 * sqrt(0.075), about 0.175.
    const double staying = count.at_risk - count.events;
    if (count.at_risk > 0) survivor *= staying / count.at_risk;
    std::optional<double> error;
    if (staying > 0) {
      greenwood_sum += count.events / count.at_risk / staying;
      error = survivor * std::sqrt(greenwood_sum);
    }
    steps.push_back({count, survivor, error});
  }
  if (survivor == 0) steps.back().error.reset();
  return steps;
}

std::optional<double> time_at_level(const SurvivorFunction& steps, double level) {
  // Steps still at 1 count as not reached, even for a level within rounding of 1, so reached[-1]
  // exists and the divisor below is not 0.
  const auto reached = std::partition_point(steps.begin(), steps.end(), [&](const SurvivorStep& step) {
    return step.survivor == 1 || !at_most(step.survivor, level);
  });
  if (reached == steps.end()) return std::nullopt;
  const SurvivorStep& before = reached[-1];
  // From 0.6 at time 4 to 0.4 at time 6, level 0.5 gives share 0.5 and time 5. The allowance in
  // at_most can push the share just above 1, hence the limit.
  const double share = (before.survivor - level) / (before.survivor - reached->survivor);
  return std::lerp(before.time, reached->time, std::min(share, 1.0));
}

std::optional<double> level_at_time(const SurvivorFunction& steps, double time) {
  const auto reached = std::partition_point(steps.begin(), steps.end(),
                                            [&](const SurvivorStep& step) { return step.time < time; });
  // A step without events here is the one added for the last ending time, so `time` lies after the
  // last event.
  if (reached == steps.end() || reached->events == 0) return std::nullopt;
  const SurvivorStep& before = reached[-1];
  const double share = (time - before.time) / (reached->time - before.time);
  const double level = std::lerp(before.survivor, reached->survivor, share);
  return level > 0 ? std::optional(level) : std::nullopt;
}

}  // namespace zub::events
