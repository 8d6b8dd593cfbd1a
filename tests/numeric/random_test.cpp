/*
 * Checks the generators against an exact sequence, a distribution and a mean.
 */
#include "numeric/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/distributions.h"

namespace zub::test {
namespace {

// No other test draws from the spare generator.
TEST(Random, UniformSequenceIsFixed) {
  EXPECT_EQ(random2(), 0.029103830456733704);  // 5^9 / 2^26
  random1();
  // One step multiplies by 5^5, so 5^14 shows that random1 left this state alone; both sides are
  // exact in double.
  EXPECT_EQ(random2(), std::fmod(std::pow(5, 14), 0x1p26) / 0x1p26);
}

TEST(Random, NormalDeviatesPassKolmogorovsTest) {
  constexpr int n = 50000;
  for (const auto draw : {normal, normal1}) {
    std::vector<double> sample(n);
    std::generate(sample.begin(), sample.end(), draw);
    std::sort(sample.begin(), sample.end());
    double distance = 0;
    // Comparing with the middle of each step of the empirical distribution understates the
    // distance by at most 0.5 / n, which is negligible here.
    for (int i = 0; i < n; ++i) distance = std::max(distance, std::abs(cdnf1(sample[i]) - (i + 0.5) / n));
    EXPECT_LT(distance * std::sqrt(n), 1.95);  // the 0.1 percent level
  }
}

TEST(Random, PoissonDeviatesHaveTheirMean) {
  constexpr int n = 20000;
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += rdp1(3).value();
  // The standard error is sqrt(3 / n), about 0.012, so 0.05 allows four of them.
  EXPECT_NEAR(sum / n, 3, 0.05);
  EXPECT_FALSE(rdp1(0) || rdp1(400));
}

}  // namespace
}  // namespace zub::test
