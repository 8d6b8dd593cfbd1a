/*
 * Checks scatterplot smoothers and basic statistics on inputs small enough to follow by hand or to
 * compare with R. The tests share no state: they call the functions directly and compare the
 * returned numbers. In the kernel test the points picked by kernel_window go on to mkern1, which
 * sums kernel heights, and a similar window is used by mkern for a weighted mean of y.
 */
#include "numeric/smoothing/kernels.h"
#include "numeric/smoothing/lowess.h"
#include "numeric/smoothing/midmeans.h"
#include "numeric/statistics.h"
#include "support/text.h"

namespace zub::test {
namespace {

// Reference values: lowess() of R.
TEST(Lowess, TiesRobustnessAndInterpolation) {
  const Numbers x{1, 2, 3, 4, 5, 6, 6, 6, 8, 10, 14, 50};
  const Numbers y{18, 2, 15, 6, 10, 4, 16, 11, 7, 3, 14, 17};
  EXPECT_TRUE(near(lowess(x, y, 0.5, 0, 0),
                   {13.27645, 11.32188, 9.15941, 9.722037, 8.775795, 10.33333, 10.33333, 10.33333, 6.829632,
                    3, 13.45924, 17.01657},
                   1e-6));
  EXPECT_TRUE(near(lowess(x, y, 0.5, 2, 0),
                   {18.35239, 15.4377, 12.59835, 9.73354, 9.104654, 11.03023, 11.03023, 11.03023, 7.00723, 3,
                    13.45655, 17.01656},
                   1e-6));
  // With a delta of 3 the fits at x = 2 and 3 are interpolated between those at 1 and 4, falling
  // by 1.05672 a step.
  EXPECT_TRUE(near(lowess(x, y, 0.75, 2, 3),
                   {12.9218, 11.86508, 10.80836, 9.751646, 9.543411, 9.335177, 9.335177, 9.335177, 6.711594,
                    8.451956, 11.4239, 17.03862},
                   1e-6));
}

TEST(Lowess, DegenerateScatters) {
  // With no spread in x there is no slope to fit, so the result is the mean: (1 + 2 + 6) / 3 = 3.
  EXPECT_TRUE(near(lowess(Numbers{3, 3, 3}, Numbers{1, 2, 6}, 0.5, 0, 0), {3, 3, 3}));
  EXPECT_TRUE(near(lowess(Numbers{3}, Numbers{7}, 0.5, 2, 0), {7}));
}

TEST(Kernels, WindowsSumsAndMeans) {
  const Numbers all{0, 1, 1.5, 2, 3, 3.5};
  // Width 2 around 2 is the closed range from 1 to 3, so both points on its edge stay in.
  const auto x = kernel_window(all, 2, 2).of(all);
  ASSERT_TRUE(near(x, {1, 1.5, 2, 3}));
  EXPECT_DOUBLE_EQ(mkern1(Kernel::uniform, 2, 2, x), 2);
  EXPECT_DOUBLE_EQ(mkern1(Kernel::triangle, 2, 2, x), 1.5);
  EXPECT_DOUBLE_EQ(mkern1(Kernel::quartic, 2, 2, x), 15.0 / 16 * (1 + 9.0 / 16));
  EXPECT_DOUBLE_EQ(mkern1(Kernel::epanechnikov, 2, 2, x), 0.75 * 1.75);
  // The triangle weights are 0, 0.5, 1 and 0, hence (0.5 * 3 + 6) / 1.5 = 5.
  EXPECT_DOUBLE_EQ(mkern(Kernel::triangle, 2, 2, x, Numbers{100, 3, 6, 100}), 5);
  // Both weights are 0 here, so the plain mean must replace a division by zero.
  EXPECT_DOUBLE_EQ(mkern(Kernel::triangle, 1, 1.5, Numbers{1, 2}, Numbers{3, 6}), 4.5);  // both on the edge
}

TEST(Midmeans, NeighboursAndBands) {
  // The point 1 is as far from 0 as from 2; the tie goes to the lower neighbour, giving 0.5.
  EXPECT_TRUE(near(nnsmooth(Numbers{0, 1, 2, 10}, 2), {0.5, 0.5, 1.5, 6}));
  EXPECT_DOUBLE_EQ(midmean(Numbers{1, 2, 3, 4, 100}), 3);
  EXPECT_DOUBLE_EQ(midmean(Numbers{0.1, 0.1, 0.1, 0.1}), 0.1);

  // Near the ends the window of five stops moving: the first three places share cases 1 to 5, the
  // last three cases 2 to 6. Either way the median of y is 5, with 1 and 3 below it, and 7 with 9
  // or 20 above.
  const RunningMidmeans running = rmidmean(Numbers{1, 2, 3, 4, 5, 6}, Numbers{9, 1, 5, 3, 7, 20}, 5);
  EXPECT_TRUE(near(running.x, {3, 3, 3, 4, 4, 4}));
  EXPECT_TRUE(near(running.y, {5, 5, 5, 5, 5, 5}));
  EXPECT_TRUE(near(running.lower, {2, 2, 2, 2, 2, 2}));
  EXPECT_TRUE(near(running.upper, {8, 8, 8, 13.5, 13.5, 13.5}));
}

TEST(Statistics, MomentsAndQuantiles) {
  // Squares near 1e18 would swallow deviations of 1 if they were summed before the mean is taken
  // off.
  EXPECT_DOUBLE_EQ(xstd(moments_of(Numbers{1e9 + 1, 1e9 + 2, 1e9 + 3})), 1);
  EXPECT_EQ(moments_of(Numbers(1000, 0.1), Numbers(1000, 0.3)).squares, 0);
  EXPECT_DOUBLE_EQ(xmean(Numbers{1, 5}, Numbers{3, 1}), 2);
  const Numbers x{1, 2, 3, 4};
  // The rank is (n + 1) * p, held within 1 to n: 5 * 0.25 = 1.25, while 0.5 is raised to 1 and 4.5
  // cut to 4.
  EXPECT_TRUE(
      near(Numbers{quantf(x, 0.1), quantf(x, 0.25), quantf(x, 0.5), quantf(x, 0.9)}, {1, 1.25, 2.5, 4}));
}

}  // namespace
}  // namespace zub::test
