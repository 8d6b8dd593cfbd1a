/*
 * Checks estimates of a distribution when each observation is known only as an interval or as a
 * set of possible values. Two overlapping intervals give numbers that can be worked out by hand,
 * and random tied data compare the fast sweep with the plain definition. The self-consistent
 * estimates start from the evenly spread distribution, so those tests call interval_distribution
 * or discrete_bounds first and hand its result on.
 */
#include "numeric/intervals/distribution.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "numeric/intervals/discrete.h"
#include "support/text.h"

namespace zub::test {
namespace {

// The intervals [0,2] and [1,3]; each is uniform over its width, so G is the mean of two uniform
// distribution functions, worked out by hand.
const Numbers lower = {0, 1};
const Numbers upper = {2, 3};

TEST(IntervalDistribution, BoundsAndEvenSpreadAtTheEndPoints) {
  const IntervalDistribution f = interval_distribution(lower, upper);
  EXPECT_TRUE(near(f.points, {0, 1, 2, 3}));
  // An interval counts as below a point once its upper bound is reached, and as begun from its
  // lower bound on. The even spread lies between the two: at 1 the first interval is half covered
  // and the second not at all, which gives (0.5 + 0) / 2 = 0.25.
  EXPECT_TRUE(near(f.below, {0, 0, 0.5, 1}));
  EXPECT_TRUE(near(f.begun, {0.5, 1, 1, 1}));
  EXPECT_TRUE(near(f.spread, {0, 0.25, 0.75, 1}));
}

TEST(IntervalDistribution, MeansBeyondAndWithin) {
  // The points are out of order, and the results must come back in the order asked. At 2.5 the
  // value is (1 + 0.75) / 2 = 0.875.
  EXPECT_TRUE(near(spread_at(lower, upper, Numbers{2.5, 0, 1}), {0.875, 0, 0.25}));
  // The mean of the mixture beyond 0 is 1.5; beyond 1 it is (0.5 * 1.5 + 0.25 * 2.5) / 0.75.
  EXPECT_TRUE(near(*means_beyond(lower, upper), {1.5, 11.0 / 6}));
  EXPECT_TRUE(near(*means_beyond(Numbers{0}, Numbers{2}), {1}));
  const InnerMeans within = inner_means(lower, upper);
  // These are the means of the bounds that fall inside each interval. [0,2] holds the lower bounds
  // 0 and 1, mean 0.5, and the upper bound 2. [1,3] holds the lower bound 1 and the upper bounds 2
  // and 3, mean 2.5.
  EXPECT_TRUE(near(within.lower, {0.5, 1}));
  EXPECT_TRUE(near(within.upper, {2, 2.5}));
}

/// G by its definition, for one point.
double spread_by_definition(std::span<const double> lo, std::span<const double> hi, double t) {
  double sum = 0;
  // An interval that starts at or after t adds nothing, and one that ends before t adds 1, because
  // the smaller of the two ends is taken. Each interval must have a positive width, since it is
  // the divisor.
  for (std::size_t j = 0; j < lo.size(); ++j) {
    if (lo[j] < t) sum += (std::min(hi[j], t) - lo[j]) / (hi[j] - lo[j]);
  }
  return sum / static_cast<double>(lo.size());
}

TEST(IntervalDistribution, TheSweepAgreesWithTheDefinitionOnTiedData) {
  std::mt19937 random(7);
  // Widths start at 1 so that the definition does not divide by zero.
  std::uniform_int_distribution<int> start(0, 9), width(1, 5);
  Numbers lo, hi;
  for (int j = 0; j < 300; ++j) {
    lo.push_back(start(random));  // many ties among the bounds
    hi.push_back(lo.back() + width(random));
  }
  const IntervalDistribution f = interval_distribution(lo, hi);
  for (Index k = 0; k < std::ssize(f.points); ++k) {
    EXPECT_NEAR(f.spread[k], spread_by_definition(lo, hi, f.points[k]), 1e-12);
  }
  // The last value must be exactly 1, with no rounding left over from the summing.
  EXPECT_EQ(f.spread.back(), 1);
}

TEST(SelfConsistent, ConvergesToTheMaximumLikelihoodEstimate) {
  // (1,3], (2,4], (3,5], (4,6]: the likelihood p^2 (1-p)^2 puts half the mass into (2,3] and half into (4,5].
  const Numbers lo = {1, 2, 3, 4}, hi = {3, 4, 5, 6};
  const IntervalDistribution f = interval_distribution(lo, hi);
  const SelfConsistentDistribution estimate = self_consistent(lo, hi, f.points, f.spread, 1e-9, 100000);
  EXPECT_TRUE(estimate.converged);
  // The points are 1 to 6, so the mass in (2,3] shows up at 3 and that in (4,5] at 5. The
  // tolerance is much wider than the 1e-9 handed to the iteration, because small steps do not mean
  // that the limit is equally near.
  EXPECT_TRUE(near(estimate.values, {0, 0, 0.5, 0.5, 1, 1}, 1e-3)) << estimate.iterations;
}

TEST(DiscreteSets, BoundsOfRanges) {
  // [1,1], [1,2], [2,3] as value numbers 0 to 2.
  const DiscreteSets sets{.values = 3, .first = {0, 0, 1}, .last = {0, 1, 2}};
  const DiscreteBounds bounds = discrete_bounds(sets);
  // These are counts of sets, not shares. In the spread a set gives each of its values an equal
  // part: value 0 gets 1 from the first set and 1/2 from the second, so 1.5.
  EXPECT_TRUE(near(bounds.only, {1, 0, 0}));
  EXPECT_TRUE(near(bounds.possible, {2, 2, 1}));
  EXPECT_TRUE(near(bounds.spread, {1.5, 1, 0.5}));
}

TEST(DiscreteSets, SelfConsistentEstimateMaximisesTheLikelihood) {
  // The grades of the reference case; SciPy's SLSQP maximised the likelihood.
  const Numbers lo = {1, 2, 1, 3, 2, 4, 3, 1, 2, 3}, hi = {2, 4, 1, 3, 2, 4, 4, 3, 3, 3};
  // The same sets are stored in both forms, as ranges and as lists of members. Set j of a list
  // occupies the members from offsets[j] up to offsets[j + 1], so the offsets begin with 0 and are
  // one more than the sets.
  DiscreteSets ranges{.values = 4}, lists{.values = 4, .offsets = {0}};
  for (std::size_t j = 0; j < lo.size(); ++j) {
    ranges.first.push_back(static_cast<int>(lo[j]) - 1);
    ranges.last.push_back(static_cast<int>(hi[j]) - 1);
    // Grades start at 1 and value numbers at 0, so grades 2 to 4 become 1, 2, 3.
    for (int c = static_cast<int>(lo[j]) - 1; c < hi[j]; ++c) lists.members.push_back(c);
    lists.offsets.push_back(std::ssize(lists.members));
  }
  const Numbers expected = {0.15540, 0.26108, 0.44272, 0.14080};
  for (const DiscreteSets* sets : {&ranges, &lists}) {
    int passes = 0;
    const DiscreteEstimate estimate =
        discrete_self_consistent(*sets, discrete_bounds(*sets).spread, 1e-10, 5000,
                                 [&](int pass, auto) { EXPECT_EQ(pass, passes++); });
    EXPECT_TRUE(estimate.converged);
    // The callback also sees the starting values as pass 0, hence one call more than there are
    // iterations.
    EXPECT_EQ(passes, estimate.iterations + 1);
    EXPECT_TRUE(near(estimate.probabilities, expected, 1e-4));
    EXPECT_NEAR(std::accumulate(estimate.probabilities.begin(), estimate.probabilities.end(), 0.0), 1, 1e-12);
  }
}

}  // namespace
}  // namespace zub::test
