/*
 * Compares the orders returned by sortdp and sortdp2 with sorted_order under a comparison written
 * out, for lengths from 0 to 5000 and with a fixed seed, so that a failure repeats.
 */
#include "base/sorting.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace zub {
namespace {

TEST(Sorting, IsStableAndPutsNotANumberLast) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double special[] = {0.0, -0.0, infinity, -infinity, std::nan(""), -std::nan(""), 5e-324, -1e308};
  std::mt19937 random(7);
  for (const Index n : {0, 1, 50, 5000}) {
    Array<double> few(n), many(n), whole(n);
    // Whole numbers from -4 to 4 and eight special values give many ties, which show whether equal
    // values keep their order.
    for (double& x : few) x = random() % 3 ? static_cast<int>(random() % 9) - 4.0 : special[random() % 8];
    for (double& x : many) x = std::normal_distribution<double>()(random);
    for (double& x : whole) x = static_cast<int>(random() % 3000) - 1000;  // differ in fewer than 32 bits

    EXPECT_EQ(sortdp(few), sorted_order(n, [&](int i, int j) { return sorts_before(few[i], few[j]); }));
    EXPECT_EQ(sortdp(whole), sorted_order(n, [&](int i, int j) { return whole[i] < whole[j]; }));
    EXPECT_EQ(sortdp2(few, many), sorted_order(n, [&](int i, int j) {
                // The second key decides only where neither first key sorts before the other.
                return sorts_before(few[i], few[j]) || (!sorts_before(few[j], few[i]) && many[i] < many[j]);
              }));
  }
}

}  // namespace
}  // namespace zub
