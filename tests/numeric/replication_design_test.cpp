/*
 * Builds the largest design for each prime and power and counts how often the units of two strata
 * meet.
 */
#include "numeric/replication_design.h"

#include <gtest/gtest.h>

#include <vector>

namespace zub::test {
namespace {

TEST(ReplicationDesign, TheLargestDesignOfEveryFieldIsBalanced) {
  const std::pair<int, int> largest_powers[] = {{2, 11}, {3, 7}, {5, 5}, {7, 4}, {11, 3}, {13, 3}};
  for (const auto& [secu, largest_power] : largest_powers) {
    // The strata number (secu^power - 1) / (secu - 1), which makes secu^power replicates: for 3
    // and power 3, 13 strata and 27 columns.
    for (int power = 2, strata = secu + 1; power <= largest_power; ++power, strata = strata * secu + 1) {
      const ReplicationDesign design = brr_gen(strata, secu).value();
      ASSERT_EQ(design.cols(), strata * (secu - 1) + 1);
      // All strata are shifts of the first, so its pairs stand for all pairs.
      for (int other = 1; other < strata; ++other) {
        std::vector<Index> pairs(secu * secu);
        for (Index r = 0; r < design.cols(); ++r) ++pairs[design(0, r) * secu + design(other, r)];
        // Each pair of units must occur equally often, 27 / 9 = 3 times in that example.
        ASSERT_EQ(pairs, std::vector<Index>(secu * secu, design.cols() / (secu * secu)))
            << secu << '^' << power;
      }
    }
  }
}

}  // namespace
}  // namespace zub::test
