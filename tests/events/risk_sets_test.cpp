// The orders that risk sets are built from, and the cohorts built from them.

#include "events/episodes/risk_sets.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

namespace zub::events {
namespace {

/// Episodes with few distinct times, so that ties are common, some of them censored and some starting late.
Array<Episode> random_episodes(std::mt19937& random, Index n) {
  Array<Episode> episodes(n);
  for (Episode& episode : episodes) {
    episode.ts = random() % 3 == 0 ? 0 : static_cast<double>(random() % 40);
    episode.tf = episode.ts + 1 + random() % 25 + (random() % 4 == 0 ? 0.5 : 0);
    episode.des = random() % 3 == 0 ? 0 : 1 + static_cast<int>(random() % 2);
  }
  return episodes;
}

// Past 512 cases the sort counts instead of comparing.
TEST(RiskSets, SortByTimesThenEventsFirstThenCase) {
  std::mt19937 random(11);
  for (const Index n : {0, 1, 7, 300, 3000}) {
    const Array<Episode> episodes = random_episodes(random, n);
    Order cases;
    for (int i = 0; i < n; ++i) {
      if (random() % 5 != 0) cases.push_back(i);
    }

    Order by_start = cases;
    std::stable_sort(by_start.begin(), by_start.end(),
                     [&](int a, int b) { return episodes[a].ts < episodes[b].ts; });
    Order by_end = cases;
    std::sort(by_end.begin(), by_end.end(), [&](int a, int b) {
      return std::tuple(episodes[a].tf, episodes[a].censored(), a) <
             std::tuple(episodes[b].tf, episodes[b].censored(), b);
    });

    const SortedCases sorted = sort_cases(episodes, cases);
    EXPECT_EQ(sorted.TSIdx, by_start) << n;
    EXPECT_EQ(sorted.TFIdx, by_end) << n;
  }
}

/// Whether the two count alike, for moves to 1 and to 2.
void expect_same_counts(const Cohort& found, const Cohort& expected) {
  EXPECT_EQ(found.size(), expected.size());
  EXPECT_EQ(found.weight(), expected.weight());
  EXPECT_EQ(found.initial_weight(), expected.initial_weight());
  EXPECT_EQ(found.last_time(), expected.last_time());
  for (const int des : {1, 2}) {
    const Array<double> times = expected.event_times(des);
    EXPECT_EQ(found.event_times(des), times);
    const Array<RiskCount> counted = found.counts(des, times);
    const Array<RiskCount> due = expected.counts(des, times);
    ASSERT_EQ(counted.size(), due.size());
    for (Index i = 0; i < std::ssize(counted); ++i) {
      EXPECT_EQ(std::tuple(counted[i].at_risk, counted[i].events, counted[i].censored),
                std::tuple(due[i].at_risk, due[i].events, due[i].censored));
    }
  }
}

// The cohort of the chosen members, and those of disjoint groups taken in one pass, count as cohorts of
// copies of their orders.
TEST(RiskSets, ChosenMembersAndGroupsMakeTheCohortsOfTheirOrders) {
  std::mt19937 random(5);
  const Array<Episode> episodes = random_episodes(random, 2000);
  const SortedCases all = sort_cases(episodes, identity_order(std::ssize(episodes)));
  Array<int> group_of(episodes.size());  // 0 for none
  for (int& group : group_of) group = static_cast<int>(random() % 4);

  const std::vector<Cohort> cohorts = Cohort::of_groups(episodes, all, group_of, 3);
  ASSERT_EQ(cohorts.size(), 3);
  for (int group = 1; group <= 3; ++group) {
    Array<std::uint8_t> chosen(episodes.size());
    for (Index i = 0; i < std::ssize(chosen); ++i) chosen[i] = group_of[i] == group;
    const Cohort copied(episodes, all.only([&](int current_case) { return chosen[current_case] != 0; }));
    expect_same_counts(Cohort(episodes, all, chosen), copied);
    expect_same_counts(cohorts[group - 1], copied);
    EXPECT_LT(copied.size(), std::ssize(episodes) / 2);
  }
}

}  // namespace
}  // namespace zub::events
