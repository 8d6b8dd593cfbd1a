#include "events/survivor/rank_tests.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "events/survivor/rounding.h"
#include "numeric/linalg/cholesky.h"
#include "numeric/linalg/vectors.h"

namespace zub::events {
namespace {

/// The times at which any of the groups has events, ascending.
Array<double> pooled_event_times(std::span<const Cohort> groups, int des) {
  Array<double> pooled;
  for (const Cohort& group : groups) {
    const Array<double> own = group.event_times(des);
    Array<double> merged;
    std::set_union(pooled.begin(), pooled.end(), own.begin(), own.end(), std::back_inserter(merged));
    pooled = std::move(merged);
  }
  return pooled;
}

/// Adds one event time. Given the `total`, the events of the groups are hypergeometric.
void add_event_time(Scores& scores, double weight, std::span<const RiskCount> groups,
                    const RiskCount& total) {
  const double n = total.at_risk;
  const double d = total.events;
  const double spread = weight * weight * d * (n - d) / (n * (n - 1));
  for (Index i = 0; i < scores.V.rows(); ++i) {
    scores.U[i] += weight * (groups[i].events - d * groups[i].at_risk / n);
    scores.Vsums[i] += spread * groups[i].at_risk;
    for (Index j = 0; j < scores.V.cols(); ++j) {
      scores.V(i, j) += spread * groups[i].at_risk * ((i == j) - groups[j].at_risk / n);
    }
  }
}

}  // namespace

// Each group is counted from the last time backwards, as in its own table, and nothing of size times by
// groups is kept: a first pass adds up the groups at each time for the weights, a second adds each time to
// the scores.
RankScores rank_scores(std::span<const Cohort> groups, int des, double WSum) {
  const Array<double> times = pooled_event_times(groups, des);
  const auto countdowns = [&] {
    std::vector<Cohort::Countdown> all;
    for (const Cohort& group : groups) all.emplace_back(group, des);
    return all;
  };

  Array<RiskCount> totals(times.size());
  std::vector<Cohort::Countdown> totalling = countdowns();
  for (Index time = std::ssize(times) - 1; time >= 0; --time) {
    for (Cohort::Countdown& group : totalling) {
      const RiskCount count = group.at(times[time]);
      totals[time].at_risk += count.at_risk;
      totals[time].events += count.events;
    }
  }

  // The estimate of the survivor function that Prentice's test weights by, just before each time.
  Array<double> survivors(times.size());
  double survivor = 1;
  for (Index time = 0; time < std::ssize(times); ++time) {
    const RiskCount& total = totals[time];
    if (!at_most(total.at_risk, 1)) survivor *= (total.at_risk - total.events + 1) / (total.at_risk + 1);
    survivors[time] = survivor;
  }

  const Index compared = std::ssize(groups) - 1;
  RankScores tests;
  tests.fill({Array<double>(compared), Matrix(compared, compared), Array<double>(compared)});
  std::vector<Cohort::Countdown> scoring = countdowns();
  Array<RiskCount> counts(groups.size());
  for (Index time = std::ssize(times) - 1; time >= 0; --time) {
    for (Index g = 0; g < std::ssize(scoring); ++g) counts[g] = scoring[g].at(times[time]);
    const RiskCount& total = totals[time];
    if (at_most(total.at_risk, 1)) continue;

    const double share = total.at_risk / WSum;
    const std::array<double, rank_test_count> weights{1, share, std::sqrt(share), survivors[time]};
    for (int m = 0; m < rank_test_count; ++m) add_event_time(tests[m], weights[m], counts, total);
  }
  return tests;
}

ScoreTest score_test(Scores scores) {
  ScoreTest test{.RStat = syminv(scores.V, scores.Vsums)};
  for (Index i = 0; i < scores.V.rows(); ++i) test.TStat += scores.U[i] * ddot(scores.V.row(i), scores.U);
  return test;
}

}  // namespace zub::events
