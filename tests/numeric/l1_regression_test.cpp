/*
 * Checks the regression that minimises the sum of absolute deviations, in three ways: against a
 * published fit, against an exhaustive search on small random data, and on problems with more than
 * one solution. Each design matrix starts out filled with ones, and its first column stays so to
 * serve as the intercept.
 */
#include "numeric/l1_regression.h"

#include <algorithm>
#include <cmath>

#include "support/text.h"

namespace zub::test {
namespace {

TEST(L1Regression, FitsTheStackLossData) {
  // Brownlee's data; the fit is the one that the literature on L1 regression gives.
  const Numbers air{80, 80, 75, 62, 62, 62, 62, 62, 58, 58, 58, 58, 58, 58, 50, 50, 50, 50, 50, 56, 70};
  const Numbers water{27, 27, 25, 24, 22, 23, 24, 24, 23, 18, 18, 17, 18, 19, 18, 18, 19, 19, 20, 20, 20};
  const Numbers acid{89, 88, 90, 87, 87, 87, 93, 93, 87, 80, 89, 88, 82, 93, 89, 86, 72, 79, 80, 82, 91};
  const Numbers loss{42, 37, 37, 28, 18, 18, 19, 20, 15, 14, 14, 13, 11, 12, 8, 7, 8, 8, 9, 15, 15};
  Matrix design(21, 4, 1.0);
  design.set_column(1, air);
  design.set_column(2, water);
  design.set_column(3, acid);

  const L1Fit fit = l1regf(design, loss);
  EXPECT_TRUE(near(fit.coefficients, {-39.68985507, 0.83188406, 0.57391304, -0.06086957}, 1e-8));
  EXPECT_NEAR(fit.sad, 42.08115942, 1e-8);
  EXPECT_EQ(fit.rank, 4);
  EXPECT_EQ(fit.outcome, L1Outcome::unique);
}

TEST(L1Regression, IsAsGoodAsTheBestLineThroughTwoPoints) {
  // Small whole numbers, so that ties and degenerate vertices abound.
  constexpr Index n = 12;
  unsigned seed = 1;
  // The unsigned product wraps around, which is well defined, and the shift keeps the top three
  // bits, 0 to 7. The values are thus whole numbers from -3 to 4, the same in each run.
  const auto draw = [&] { return static_cast<double>((seed = seed * 1103515245 + 12345) >> 29) - 3; };
  for (int trial = 0; trial < 200; ++trial) {
    Numbers x(n), y(n);
    std::generate(x.begin(), x.end(), draw);
    std::generate(y.begin(), y.end(), draw);
    const auto deviations = [&](double intercept, double slope) {
      double sum = 0;
      for (Index i = 0; i < n; ++i) sum += std::abs(y[i] - intercept - slope * x[i]);
      return sum;
    };
    // Some line with the least sum of absolute deviations passes through two of the points, so
    // trying all pairs finds the minimum.
    double best = INFINITY;
    for (Index i = 0; i < n; ++i) {
      for (Index j = 0; j < i; ++j) {
        const double slope = (y[i] - y[j]) / (x[i] - x[j]);
        // Points with equal x give no finite slope, and the quotient is thrown away.
        if (x[i] != x[j]) best = std::min(best, deviations(y[i] - slope * x[i], slope));
      }
    }
    Matrix design(n, 2, 1.0);
    design.set_column(1, x);
    const L1Fit fit = l1regf(design, y);
    ASSERT_NEAR(fit.sad, best, 1e-9);
    // The sum is worked out again from the coefficients, so a right sum with wrong coefficients
    // fails too. The coefficients themselves are not compared, as ties may allow several best
    // lines.
    ASSERT_NEAR(deviations(fit.coefficients[0], fit.coefficients[1]), best, 1e-9);
  }
}

TEST(L1Regression, TellsWhenTheSolutionIsOpen) {
  const L1Fit odd = l1regf(Matrix(3, 1, 1.0), Numbers{9, -1, 2});
  // With a column of ones alone the fit is the median. Of 9, -1, 2 that is 2, but with 4 added
  // every value from 2 to 4 gives the same sum, 12.
  EXPECT_EQ(odd.coefficients[0], 2);
  EXPECT_EQ(odd.outcome, L1Outcome::unique);
  EXPECT_EQ(l1regf(Matrix(4, 1, 1.0), Numbers{9, -1, 2, 4}).outcome, L1Outcome::possibly_not_unique);

  // The third column repeats the second, so their coefficients can be traded against each other
  // and the rank is 2, not 3.
  const L1Fit collinear =
      l1regf(Matrix::of({{1, 1, 1}, {1, 2, 2}, {1, 4, 4}, {1, 5, 5}}), Numbers{1, 3, 2, 7});
  EXPECT_EQ(collinear.rank, 2);
  EXPECT_EQ(collinear.outcome, L1Outcome::possibly_not_unique);
}

}  // namespace
}  // namespace zub::test
