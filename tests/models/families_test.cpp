// The links of glm against their own definitions: g'(mu) against central differences of g, and the
// inverse link against g.

#include <gtest/gtest.h>

#include <cmath>

#include "models/glm/families.h"

namespace zub {
namespace {

TEST(Links, DerivativesAgreeWithDifferencesAndInversesWithTheLink) {
  constexpr double h = 1e-6;
  // The codes are cast from plain integers, so the loop relies on the links being numbered 1 to 8
  // without a gap.
  for (int code = 1; code <= 8; ++code) {
    const LinkFunction link(static_cast<LinkCode>(code));
    // The means stay inside (0,1) by far more than h, so that mu + h and mu - h remain in the
    // domain of links for probabilities.
    for (const double mu : {0.05, 0.3, 0.5, 0.8, 0.97}) {
      SCOPED_TRACE(testing::Message() << name_of(link.code()) << " at " << mu);
      const LinkValue g = link.predictor(mu), d = link.derivative(mu);
      ASSERT_TRUE(g.ok && d.ok);
      const double difference = (link.predictor(mu + h).value - link.predictor(mu - h).value) / (2 * h);
      // The tolerance is relative for steep links and absolute for slopes below 1: a slope of
      // 16000 may be off by 0.16, one of 0.5 by 1e-5.
      EXPECT_NEAR(d.value, difference, 1e-5 * std::max(1.0, std::abs(difference)));
      const LinkValue back = link.mean(g.value);
      ASSERT_TRUE(back.ok);
      EXPECT_NEAR(back.value, mu, 1e-7);
    }
  }
}

TEST(Links, RefuseMeansOutsideTheirDomain) {
  // At these points the formulas divide by zero or take the logarithm or root of an unfit number;
  // the answer must be a cleared ok, not an infinite value.
  EXPECT_FALSE(LinkFunction(LinkCode::logit).derivative(1).ok);
  EXPECT_FALSE(LinkFunction(LinkCode::probit).derivative(0).ok);
  EXPECT_FALSE(LinkFunction(LinkCode::reciprocal).mean(0).ok);
  EXPECT_FALSE(LinkFunction(LinkCode::quadratic_inverse).mean(-1).ok);
  EXPECT_FALSE(LinkFunction(LinkCode::log).predictor(0).ok);
}

TEST(Families, CanonicalLinksAndCodes) {
  // Code 0 and a code beyond 8 both select the canonical link of the distribution.
  EXPECT_EQ(link_of(0, Distribution::binomial), LinkCode::logit);
  EXPECT_EQ(link_of(9, Distribution::poisson), LinkCode::log);
  EXPECT_EQ(link_of(0, Distribution::gamma), LinkCode::reciprocal);
  EXPECT_EQ(link_of(0, Distribution::inverse_gaussian), LinkCode::quadratic_inverse);
  EXPECT_EQ(distribution_of(7), Distribution::normal);
  // Values this large do not fit an int, so the range has to be checked before the conversion. A
  // fraction is cut off: 2.9 counts as 2.
  EXPECT_EQ(distribution_of(1e300), Distribution::normal);
  EXPECT_EQ(distribution_of(-1e300), Distribution::normal);
  EXPECT_EQ(distribution_of(2.9), Distribution::binomial);
  // With a mean count of 3 out of 4 the variance is 3 * (4 - 3) / 4 = 0.75.
  EXPECT_DOUBLE_EQ(variance_function(Distribution::binomial, 3, 4), 0.75);
}

}  // namespace
}  // namespace zub
