#include "numeric/intervals/branch_and_bound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace zub::test {
namespace {

/// x^2 - 2x, written as (x - 1)^2 - 1 so that its range over a box is exact, with its derivative 2x - 2.
class Parabola final : public BoxObjective {
 public:
  std::optional<double> value(std::span<const double> x, PointKind) override {
    return x[0] * x[0] - 2 * x[0];
  }

  std::optional<BoxBounds> bounds(std::span<const double> lo, std::span<const double> hi,
                                  bool slopes) override {
    const double a = lo[0] - 1, b = hi[0] - 1;
    const double low = a <= 0 && b >= 0 ? 0 : std::min(a * a, b * b);
    BoxBounds bounds{low - 1, std::max(a * a, b * b) - 1};
    if (slopes) bounds.slope_lower = {2 * a}, bounds.slope_upper = {2 * b};
    return bounds;
  }
};

/// sum of sin(3 x_i) + x_i / 4 with the crude bounds of a Lipschitz constant, so that many boxes stay open.
class Waves final : public BoxObjective {
 public:
  std::optional<double> value(std::span<const double> x, PointKind) override {
    double sum = 0;
    for (const double xi : x) sum += std::sin(3 * xi) + xi / 4;
    return sum;
  }

  std::optional<BoxBounds> bounds(std::span<const double> lo, std::span<const double> hi, bool) override {
    Array<double> middle(lo.size());
    double spread = 0;
    for (std::size_t i = 0; i < lo.size(); ++i) {
      middle[i] = (lo[i] + hi[i]) / 2;
      spread += 3.25 * (hi[i] - lo[i]) / 2;
    }
    const double centre = *value(middle, PointKind::midpoint);
    return BoxBounds{centre - spread, centre + spread};
  }
};

BoxSearchSettings settings(int iterations, Index boxes) {
  return {.MxIter = iterations, .PMNBOX = boxes, .TOLBW = 1e-6, .TOLFD = 1e-10, .TOLFE = 1e-6};
}

TEST(BranchAndBound, FindsTheMinimumAndTheMaximum) {
  Parabola parabola;
  const double start[] = {0}, lower[] = {-1}, upper[] = {3};
  BoxSearchSettings options = settings(2000, 100);
  for (const bool ns : {false, true}) {
    options.monotonicity = ns;
    options.maximise = false;
    BoxSearch minimum = *igmin(parabola, options, start, lower, upper);
    const BoxSummary low = summarise(minimum, options);
    EXPECT_NEAR(minimum.GO_FMIN, -1, 1e-9);
    EXPECT_LE(*low.best_bound, -1);
    EXPECT_GE(*low.best_bound, -1 - 2e-6);
    EXPECT_GE(low.finally, 1);
    for (Index slot = 0; slot < minimum.GO_NB(); ++slot) {
      if (minimum.GO_FLG[slot] == BoxState::final) {
        EXPECT_NEAR(minimum.GO_LB(slot, 0), 1, 1e-5);
      }
    }
    options.maximise = true;
    BoxSearch maximum = *igmin(parabola, options, start, lower, upper);
    EXPECT_NEAR(maximum.GO_FMIN, 3, ns ? 1e-12 : 1e-5);  // flattened onto a face, or a midpoint
    EXPECT_GE(*summarise(maximum, options).best_bound, 3);
  }
}

TEST(BranchAndBound, MonotonicityFlattensOntoTheBoundary) {
  // Over [2, 5] the parabola increases: the minimum is at the lower face, which is all that is left.
  Parabola parabola;
  const double start[] = {3}, lower[] = {2}, upper[] = {5};
  BoxSearchSettings options = settings(100, 10);
  options.monotonicity = true;
  const BoxSearch search = *igmin(parabola, options, start, lower, upper);
  EXPECT_EQ(search.GO_FMIN, 0);
  for (Index slot = 0; slot < search.GO_NB(); ++slot) {
    if (search.GO_FLG[slot] != BoxState::free) {
      EXPECT_EQ(search.GO_UB(slot, 0), 2);
    }
  }
}

TEST(BranchAndBound, StopsWhenTheListIsFull) {
  Parabola parabola;
  const double start[] = {0}, lower[] = {-1}, upper[] = {3};
  EXPECT_TRUE(igmin(parabola, settings(100, 1), start, lower, upper)->list_full);
  // A box of exactly the tolerated width is accepted without a bisection, so the spare slot stays unused.
  BoxSearchSettings narrow = settings(100, 2);
  narrow.TOLBW = 4;
  const BoxSearch search = *igmin(parabola, narrow, start, lower, upper);
  EXPECT_FALSE(search.list_full);
  EXPECT_EQ(search.GO_FLG[0], BoxState::accepted);
  EXPECT_EQ(search.GO_NBU, 1);
}

TEST(BranchAndBound, TheBoundHoldsWhenTheIterationsRunOut) {
  // The best bound must not exceed any value that sampling finds, even with active boxes left over.
  Waves waves;
  const double start[] = {0, 0}, lower[] = {-3, -3}, upper[] = {3, 3};
  std::mt19937 random(3);
  std::uniform_real_distribution<double> uniform(-3, 3);
  for (const int iterations : {5, 50, 500}) {
    BoxSearchSettings options = settings(iterations, 10000);
    for (const bool maximise : {false, true}) {
      options.maximise = maximise;
      BoxSearch search = *igmin(waves, options, start, lower, upper);
      const BoxSummary summary = summarise(search, options);
      ASSERT_TRUE(summary.best_bound);
      for (int k = 0; k < 2000; ++k) {
        const double x[] = {uniform(random), uniform(random)};
        const double value = *waves.value(x, PointKind::midpoint);
        if (maximise) {
          EXPECT_LE(value, *summary.best_bound);
        } else {
          EXPECT_GE(value, *summary.best_bound);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zub::test
