// Reference values: the closed form for the orthant of three variables, and the bivariate distribution
// function.

#include "numeric/multivariate_normal.h"

#include <cmath>
#include <numbers>

#include "numeric/distributions.h"
#include "support/text.h"

namespace zub::test {
namespace {

using enum NormalProbability::Outcome;

const Matrix three = Matrix::of({{1, 0.5, 0.3}, {0.5, 1, -0.2}, {0.3, -0.2, 1}});
// The arcsines add up to about 0.627, which gives roughly 0.1749; without correlation it would be
// 1/8.
const double orthant = 0.125 + (std::asin(0.5) + std::asin(0.3) + std::asin(-0.2)) / (4 * std::numbers::pi);

TEST(MultivariateNormal, ProbabilitiesForLimitsOfEitherSign) {
  EXPECT_NEAR(dmv(10, Numbers{0, 0, 0}, three, 0).prob, orthant, 1e-6);
  // The tolerance is 2000 times wider than for dmv above.
  EXPECT_NEAR(mecdf(Numbers{0, 0, 0}, three).value(), orthant, 2e-3);
  for (const Numbers& h : Rows{{-1, -0.5}, {1, -0.5}, {-0.3, 2}, {0.7, 1.2}}) {
    EXPECT_NEAR(dmv(10, h, Matrix::of({{1, 0.4}, {0.4, 1}}), 0).prob, *bivn(h[0], h[1], 0.4), 1e-6);
  }
}

TEST(MultivariateNormal, SaysHowItEnded) {
  const Numbers h{0, 0, 0};
  EXPECT_EQ(dmv(20, h, three, 1e-4).outcome, ok);
  EXPECT_EQ(dmv(13, h, three, 1e-9).outcome, inaccurate);
  // Missing the tolerance does not spoil the estimate: the same probability comes back, to the
  // last bit, as from the call with 3 and 0.
  EXPECT_EQ(dmv(13, h, three, 1e-9).prob, dmv(3, h, three, 0).prob);
  // A matrix of ones has rank 1, so it is singular.
  EXPECT_EQ(dmv(5, h, Matrix(3, 3, 1.0), 0).outcome, improper_matrix);
  EXPECT_EQ(dmv(2, Numbers(21), Matrix::identity(21), 0).outcome, too_many_dimensions);
}

TEST(MultivariateNormal, RandomVectorsHaveTheCovariances) {
  constexpr int n = 40000;
  auto generator = NormalVectorGenerator::rdmn_init(three).value();
  Numbers covariances(9);
  for (int draw = 0; draw < n; ++draw) {
    generator.rdmn();
    // Element i of the flattened matrix is row i / 3, column i % 3. No mean is subtracted because
    // the vectors are centred on 0. The standard error of an entry is at most sqrt(2 / n), about
    // 0.007, so the tolerance of 0.03 exceeds four of them.
    for (int i = 0; i < 9; ++i) covariances[i] += generator.current()[i / 3] * generator.current()[i % 3] / n;
  }
  EXPECT_TRUE(near(three.values(), covariances, 0.03));
  EXPECT_FALSE(NormalVectorGenerator::rdmn_init(Matrix(2, 2, 1.0)));
}

// Variances far below 1 are still a covariance matrix; a singular one stays refused at that size.
TEST(MultivariateNormal, SmallCovariancesHaveAGenerator) {
  Matrix small = three;
  for (double& element : small.values()) element *= 1e-12;
  auto generator = NormalVectorGenerator::rdmn_init(small);
  ASSERT_TRUE(generator);
  generator->rdmn();
  // A variance of 1e-12 means a standard deviation of 1e-6, so the quotient is a standard normal
  // deviate, which practically never passes 6.
  EXPECT_NEAR(generator->current()[0] / 1e-6, 0, 6 * std::sqrt(three(0, 0)));
  EXPECT_FALSE(NormalVectorGenerator::rdmn_init(Matrix(2, 2, 1e-12)));
}

}  // namespace
}  // namespace zub::test
