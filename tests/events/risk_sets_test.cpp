// The orders that risk sets are built from.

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

}  // namespace
}  // namespace zub::events
