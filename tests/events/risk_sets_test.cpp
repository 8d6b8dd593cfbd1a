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

// A cohort of the chosen members only counts as one of a copy of their orders.
TEST(RiskSets, ChosenMembersMakeTheCohortOfTheirOrders) {
  std::mt19937 random(5);
  const Array<Episode> episodes = random_episodes(random, 2000);
  const SortedCases all = sort_cases(episodes, identity_order(std::ssize(episodes)));
  Array<std::uint8_t> chosen(episodes.size());
  for (std::uint8_t& flag : chosen) flag = random() % 3 == 0;

  const Cohort filtered(episodes, all, chosen);
  const Cohort copied(episodes, all.only([&](int current_case) { return chosen[current_case] != 0; }));
  EXPECT_EQ(filtered.size(), copied.size());
  EXPECT_EQ(filtered.weight(), copied.weight());
  EXPECT_EQ(filtered.initial_weight(), copied.initial_weight());
  EXPECT_EQ(filtered.last_time(), copied.last_time());
  for (const int des : {1, 2}) {
    const Array<double> times = copied.event_times(des);
    EXPECT_EQ(filtered.event_times(des), times);
    const Array<RiskCount> expected = copied.counts(des, times);
    const Array<RiskCount> found = filtered.counts(des, times);
    ASSERT_EQ(found.size(), expected.size());
    for (Index i = 0; i < std::ssize(found); ++i) {
      EXPECT_EQ(std::tuple(found[i].at_risk, found[i].events, found[i].censored),
                std::tuple(expected[i].at_risk, expected[i].events, expected[i].censored));
    }
  }
  EXPECT_LT(filtered.size(), std::ssize(episodes) / 2);
}

}  // namespace
}  // namespace zub::events
