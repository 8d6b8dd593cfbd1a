/*
 * Fits smoothing splines to samples of known functions and checks the outcome code together with
 * the curve. A Sample holds the points and weights, passes them to splf through fit, and measures
 * the weighted residual sum of the returned spline. A smoothing value of 0 asks for interpolation;
 * a positive one is the target for that residual sum, and a target beyond what a polynomial of the
 * same degree leaves yields that polynomial.
 */
#include "numeric/smoothing/smoothing_spline.h"

#include <cmath>

#include "support/text.h"

namespace zub::test {
namespace {

/// 1 to n, with weights of 1.
struct Sample {
  Sample(int n, double (*f)(double)) : w(n, 1.0) {
    // emplace_back returns the stored x, so f is evaluated at exactly the abscissa that is kept.
    for (int i = 1; i <= n; ++i) y.push_back(f(x.emplace_back(i)));
  }

  SplineFit fit(Index degree, double smoothing, Index max_knots = 1000, int max_iterations = 20) const {
    return splf(x, y, w, {degree, smoothing, max_knots, max_iterations});
  }

  // The same weighted sum that the smoothing argument limits; element 0 of spld is the value, the
  // later ones are derivatives.
  double residual_sum(const BSpline& spline) const {
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) sum += w[i] * std::pow(y[i] - spline.spld(x[i])[0], 2);
    return sum;
  }

  Numbers x, y, w;
};

// A slow wave with a fast ripple. It looks noisy but is deterministic, so the outcomes repeat from
// run to run.
double noisy_wave(double x) { return std::sin(x / 6) + 0.2 * std::sin(x * x); }

TEST(SmoothingSpline, InterpolationReproducesAPolynomialWithItsDerivatives) {
  // An even and an odd number of points, since the knots are placed differently for the two.
  for (const int n : {10, 11}) {
    const Sample cubic(n, [](double x) { return x * x * x - 2 * x; });
    for (const Index degree : {3, 4, 5}) {
      const auto [outcome, spline] = cubic.fit(degree, 0);
      ASSERT_EQ(outcome, SplineOutcome::interpolating);
      for (const double x : {1.0, 4.3, 10.0}) {
        Numbers expected{x * x * x - 2 * x, 3 * x * x - 2, 6 * x, 6};
        // Derivatives above the third are zero for a cubic, and resize fills them in.
        expected.resize(degree + 1);
        EXPECT_TRUE(near(spline.spld(x), expected, 1e-6)) << degree << ' ' << x;
      }
    }
  }
}

TEST(SmoothingSpline, KnotsAreSymmetricByRank) {
  const auto inner_knots = [](int n) {
    const Array<double> knots = Sample(n, noisy_wave).fit(4, 1e6).spline.knots;
    return Numbers(knots.begin() + 3, knots.end() - 3);
  };
  // The knots mirror each other about the middle point 6: 4 and 8, 1 and 11, -2 and 14. With ten
  // points the middle knot falls halfway between the fifth and sixth, at 5.5.
  EXPECT_TRUE(near(inner_knots(11), {-2, 1, 4, 6, 8, 11, 14}));
  EXPECT_TRUE(near(inner_knots(10), {-1, 1, 3, 5.5, 8, 10, 12}));
}

TEST(SmoothingSpline, MeetsItsTargetWithinOnePerCent) {
  Sample sample(60, noisy_wave);
  // Unequal weights make sure that the target is met by the weighted sum, not the plain one.
  for (int i = 0; i < 60; i += 3) sample.w[i] = 2;
  for (const Index degree : {2, 3, 5}) {
    for (const double target : {0.05, 0.5, 1.5, 2.0}) {
      const auto [outcome, spline] = sample.fit(degree, target);
      ASSERT_EQ(outcome, SplineOutcome::smoothing) << degree << ' ' << target;
      EXPECT_NEAR(sample.residual_sum(spline) / target, 1, 0.01);
    }
  }
}

// Reference: numpy.polyfit.
TEST(SmoothingSpline, ALooseTargetGivesTheLeastSquaresPolynomial) {
  const auto [outcome, spline] = Sample(12, noisy_wave).fit(2, 1e6);
  EXPECT_EQ(outcome, SplineOutcome::polynomial);
  EXPECT_TRUE(near(spline.spld(3), {0.47769, 0.11799, -0.01429}, 1e-3));
}

// So many points outweigh the first penalty that is tried.
TEST(SmoothingSpline, IsNotCalledAPolynomialUntilItIsOne) {
  constexpr int n = 200000;
  const Sample cubic(n, [](double x) { return std::pow(2 * x / n - 1, 3); });
  // With t running from -1 to 1, the cubic is 3/5 P1 + 2/5 P3. A parabola cannot follow P3, whose
  // mean square is 1/7, so each point leaves 4/25 * 1/7 = 4/175 on average.
  constexpr double parabola_sum = n * 4.0 / 175;  // from the Legendre polynomials
  const SplineFit loose = cubic.fit(2, 1e9);
  EXPECT_EQ(loose.outcome, SplineOutcome::polynomial);
  EXPECT_NEAR(cubic.residual_sum(loose.spline) / parabola_sum, 1, 0.01);
  // A target just below the parabola's own sum can still be met by bending, so this must not be
  // reported as a polynomial.
  EXPECT_EQ(cubic.fit(2, 0.95 * parabola_sum).outcome, SplineOutcome::smoothing);
}

TEST(SmoothingSpline, SaysWhyItFailed) {
  Sample sample(60, noisy_wave);
  EXPECT_EQ(sample.fit(31, 0).outcome, SplineOutcome::invalid_arguments);
  // Interpolating 60 points with degree 3 takes 60 + 3 + 1 = 64 knots, one more than allowed.
  EXPECT_EQ(sample.fit(3, 0, 63).outcome, SplineOutcome::too_many_knots);
  EXPECT_EQ(sample.fit(3, 3, 1000, 1).outcome, SplineOutcome::too_many_iterations);
  sample.x[5] = sample.x[4];
  EXPECT_EQ(sample.fit(3, 1).outcome, SplineOutcome::not_increasing);
  // The repeated x is still in place, so this also fixes the order of the checks: weights come
  // before abscissas.
  sample.w[0] = 0;
  EXPECT_EQ(sample.fit(3, 1).outcome, SplineOutcome::bad_weight);
}

}  // namespace
}  // namespace zub::test
