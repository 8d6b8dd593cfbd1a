// Reference values: mpmath and SciPy.

#include "numeric/distributions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/constants.h"

namespace zub::test {
namespace {

TEST(Normal, BoundedAndExactDistributionFunctions) {
  // The step 0.25 is exact in binary, so the loop ends at 7.5 without drift.
  for (double x = -5.5; x < 7.6; x += 0.25) EXPECT_NEAR(cdnf(x), cdnf1(x), 1e-10) << x;
  // Exact equality: cdnf returns these two constants in the far tails, so that its result is
  // neither 0 nor 1 there.
  EXPECT_EQ(cdnf(-6), EPSI1);
  EXPECT_EQ(cdnf(8), 1 - EPSI1);
  EXPECT_NEAR(cdnf1(1.959963984540054), 0.975, 1e-15);
  // The probability itself is near exp(-1254.8), far below the smallest double, so the logarithm
  // cannot be taken of a finished cdnf1.
  EXPECT_NEAR(log_cdnf1(-50), -1254.831361139420, 1e-10);
}

TEST(Normal, QuantilesInvertTheDistributionFunction) {
  // The quotient makes the tolerance relative. An absolute 1e-12 would accept almost anything at p
  // = 1e-300.
  for (const double p : {1e-300, 1e-40, 1e-9, 0.01, 0.3, 0.5, 0.975})
    EXPECT_NEAR(cdnf1(cdnif1(p)) / p, 1, 1e-12);
  // The reference belongs to the double that 1 - 1e-15 rounds to, which is 1 - 9 * 2^-53. The
  // quantile of the unrounded value differs from the fourth decimal on.
  EXPECT_NEAR(cdnif1(1 - 1e-15), 7.941444487415979, 1e-10);
  EXPECT_NEAR(cdnif(0.975), 1.959963984540054, 1e-6);
  EXPECT_TRUE(std::isnan(cdnif1(0)) && std::isnan(cdnif1(1.5)));
}

TEST(Normal, Hazard) {
  // cdnm is the density divided by the upper tail, and the upper tail at x is the distribution
  // function at -x.
  for (const double x : {-3.0, 0.0, 3.0, 10.01, 25.0}) EXPECT_NEAR(cdnm(x) * cdnf1(-x) / dnf(x), 1, 1e-12);
  // For large x the hazard approaches x + 1/x. The quotient of the line above is of no use here,
  // since both its density and its tail underflow to 0 at 1e4.
  EXPECT_NEAR(cdnm(1e4), 1e4 + 1e-4, 1e-10);
  EXPECT_EQ(cdnm(-23), 0);
}

TEST(TestDistributions, SmallAndLargeDegreesOfFreedom) {
  EXPECT_NEAR(cdchif(3.84, 1), 0.949956478751295, 1e-13);
  EXPECT_NEAR(cdchif(2100, 2100), 0.5041038970212899, 1e-12);
  EXPECT_GT(cdchif(1, 101), 0);
  EXPECT_EQ(cdchif(0, 3), 0);
  // Zero degrees of freedom are answered with -1, which no probability can be.
  EXPECT_EQ(cdchif(1, 0), -1);

  // With 4 and 6 degrees of freedom, 0.5 becomes 4 * 0.5 / (4 * 0.5 + 6) = 0.25, and the chance of
  // at least 2 successes in 4 trials at 0.25 is 0.26171875.
  EXPECT_NEAR(cdff(0.5, 4, 6), 0.26171875, 1e-13);
  EXPECT_NEAR(cdff(1, 3000, 3000), 0.5, 1e-11);
  EXPECT_EQ(cdff(0, 3, 4), 0);

  // cdtf goes by the size of t and gives 0.75 at -1 as at 1, while student_distribution keeps the
  // sign and gives 0.25.
  EXPECT_NEAR(cdtf(-1, 1), 0.75, 1e-14);
  EXPECT_NEAR(student_distribution(-1, 1), 0.25, 1e-14);
  EXPECT_NEAR(cdtf(2, 2), 0.5 + 1 / std::sqrt(6), 1e-14);
  EXPECT_NEAR(cdtf(2, 2'000'000'000), cdnf1(2), 1e-8);
  EXPECT_EQ(cdtf(0, 5), 0.5);
  EXPECT_EQ(cdtf(1e200, 5), 1);
}

// Reference: mpmath with 30 digits; R's pt and pf agree to 1e-15 where not said otherwise.
TEST(TestDistributions, KeepFullPrecisionAtHugeDegreesOfFreedom) {
  EXPECT_NEAR(cdff(1, 100'000'000, 100'000'000), 0.5, 1e-14);
  EXPECT_NEAR(cdff(1, 1'000'000'000, 400'000'000) / 0.49999523172772885521, 1, 3e-14);
  EXPECT_NEAR(cdff(0.99, 1'000'000, 10'000'000) / 6.6080842415735479467e-12, 1, 3e-14);  // R: 2e-13 off
  EXPECT_NEAR(student_distribution(-3, 400'000'000) / 1.3498981147272536112e-3, 1, 3e-14);
  EXPECT_NEAR(student_distribution(-8, 400'000'000) / 6.2209769941727367636e-16, 1, 3e-14);
  // Since cdtf ignores the sign, the result is one minus the tail at -3. It lies near 1, so an
  // absolute tolerance will do here.
  EXPECT_NEAR(cdtf(-3, 400'000'000), 1 - 1.3498981147272536112e-3, 1e-15);
}

TEST(BivariateNormal, AgreesWithQuadrature) {
  // The last three rows have closed forms. At 0, 0 the probability is 1/4 + asin(r) / (2 pi),
  // which is 1/3 for r = 0.5. With r = 1 the smaller margin counts, 0.5. With r = -1 the margins
  // at -1 and 0 sum to less than 1, so the result is 0 and is raised to EPSI.
  const struct {
    double h, k, r, probability;
  } cases[] = {
      {1, 2, 0.3, 0.827282511535083},
      {-1, 0.5, -0.9, 0.00898050700622548},
      {0, -1, 0.6, 0.1366923537474077},
      {0, 2, -0.6, 0.4781956361017856},
      {-3, -3.5, 0.999, 0.000232629079035525},
      {2, -2, -0.5, 0.01869718571301623},
      {6, 0.1, 0.7, 0.539827837277029},
      {0, 0, 0.5, 1.0 / 3},
      {0, 1, 1, 0.5},
      {-1, 0, -1, EPSI},
  };
  for (const auto& [h, k, r, probability] : cases) {
    EXPECT_NEAR(*bivn(h, k, r), probability, 1e-14) << h << ' ' << k;
    EXPECT_NEAR(*bivn(k, h, r), probability, 1e-14) << k << ' ' << h;
  }
  EXPECT_FALSE(bivn(0, 0, 1.5) || bivn(std::nan(""), 0, 0.5));
}

// Only a result of 0 or less is raised to the machine epsilon; a small positive one stands (mpmath).
TEST(BivariateNormal, KeepsProbabilitiesBelowTheMachineEpsilon) {
  // With r = 0 the result is the product of the two margins, here the square of about 9.87e-10.
  // With r = 1, as in the next line, it is the smaller margin.
  EXPECT_NEAR(*bivn(-6, -6, 0) / 9.73355181341031065e-19, 1, 1e-9);
  EXPECT_NEAR(*bivn(-9, -8, 1) / 1.12858840595384065e-19, 1, 1e-9);
  EXPECT_NEAR(*bivn(-7, -6.5, 0) / 5.13972792347573621e-23, 1, 1e-9);
}

}  // namespace
}  // namespace zub::test
