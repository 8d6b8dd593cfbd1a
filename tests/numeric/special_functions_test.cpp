// Reference values: mpmath with 30 digits.

#include "numeric/special_functions.h"

#include <cmath>
#include <limits>

#include "numeric/count_likelihoods.h"
#include "numeric/guarded.h"
#include "support/text.h"

namespace zub::test {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(Guarded, ClampsAndCounts) {
  // The counters are shared by the whole program and keep what earlier calls added, so they are
  // cleared before counting.
  clear_npflg();
  EXPECT_EQ(rexp(1), std::exp(1));
  // The argument is held within -350 and 350, which keeps the result finite and above zero.
  EXPECT_EQ(rexp(1000), std::exp(350));
  EXPECT_EQ(rexp(-1000), std::exp(-350));
  EXPECT_EQ(rlog(-5), std::log(1e-152));
  // Three of the four calls were clamped; rexp(1) was within range and is not counted.
  EXPECT_EQ(problem_count(NumProblem::exp_or_log_clamped), 3);
}

TEST(GammaFunction, LogarithmAndItsDerivatives) {
  for (const double x : {1e-6, 0.3, 1.0, 6.5, 7.0, 1234.5}) EXPECT_NEAR(*loggam(x), std::lgamma(x), 1e-10);
  // At 1 the digamma function is minus Euler's constant, and the trigamma function below is pi
  // squared over 6.
  EXPECT_NEAR(*digam(1), -0.5772156649015329, 1e-9);
  EXPECT_NEAR(*digam(10), 2.251752589066721, 1e-9);
  EXPECT_NEAR(*trigam(1), 1.644934066848226, 1e-8);
  EXPECT_NEAR(*beta(2, 3), 1.0 / 12, 1e-15);
  EXPECT_EQ(bincoeff(5, 2), 10);
  // Choosing more than there are is answered with -1, not with 0.
  EXPECT_EQ(bincoeff(2, 5), -1);
}

// Near the largest double the coefficient still fits, though a product on the way would not (mpmath).
TEST(BinomialCoefficient, ReachesTheTopOfTheRange) {
  EXPECT_NEAR(bincoeff(1029, 514) / 1.42982068649890408e308, 1, 1e-13);
  EXPECT_NEAR(bincoeff(1028, 514) / 7.156051054877897008e307, 1, 1e-13);
  // The number lies beyond 2^53, but it is a multiple of 16, the spacing of doubles there, so
  // exact equality can be asked for.
  EXPECT_EQ(bincoeff(60, 30), 118264581564861424.0);
  // This is twice the coefficient of 1029 over 514, about 2.86e308, and so beyond the largest
  // double.
  EXPECT_TRUE(std::isinf(bincoeff(1030, 515)));
}

TEST(IncompleteGamma, IsAccurateInBothTails) {
  const struct {
    double x, a, lower, upper;
  } cases[] = {
      {1, 20, 1.587527601073263e-19, 1.0},
      {30, 2, 0.9999999999970991, 2.900863120340454e-12},
      {0.001, 0.1, 0.5267685683924451, 0.4732314316075549},
      {1050, 1050, 0.5041038970212899, 0.4958961029787101},
      {1000500, 1e6, 0.6915504757714972, 0.3084495242285028},
  };
  // Dividing by the reference makes the tolerance relative; an absolute one would accept 0 for a
  // tail of 1.6e-19. The upper tail is checked by itself because 1 - lower would leave only about
  // four digits of 2.9e-12.
  for (const auto& [x, a, lower, upper] : cases) {
    EXPECT_NEAR(*icgam(x, a) / lower, 1, 1e-11) << x;
    EXPECT_NEAR(gamma_tails(x, a)->upper / upper, 1, 1e-11) << x;
  }
}

TEST(IncompleteGamma, Derivatives) {
  // The order is value, first and second derivative in x, the same in p, then the mixed one. For x
  // = 0.5 and p = 2 the slope in x is the gamma density 0.5 * exp(-0.5) = 0.30326533.
  const auto all = [](double x, double p) {
    const GammaIntegral integral = icdgam(x, p).value();
    return Numbers{integral.value, integral.dx, integral.dxx, integral.dp, integral.dpp, integral.dxp};
  };
  EXPECT_TRUE(near(all(0.5, 2),
                   {0.0902040104, 0.30326533, 0.30326533, -0.151034237, 0.220720391, -0.338423339}, 1e-8));
  // At a whole p the continued fraction ends early, but its derivatives do not.
  EXPECT_TRUE(near(all(5, 2),
                   {0.959572318, 0.033689735, -0.026951788, -0.055859896, -0.052213228, 0.039978045}, 1e-8));
  EXPECT_TRUE(
      near(all(3000, 3000), {0.5024278899, 0.0072834539, -2.42782e-6, -0.0072838585, 6.7e-11, 1.21398e-6}));
  // So far below the mean the integral and its derivatives vanish; they must come out as zeros,
  // not as a failure or as NaN.
  EXPECT_TRUE(near(all(0.001, 200), {0, 0, 0, 0, 0, 0}));
}

TEST(IncompleteBeta, ConvergesAlsoForLargeShapes) {
  clear_npflg();
  EXPECT_NEAR(*incbeta(0.3, 2, 5), 0.579825, 1e-13);
  // Swapping the shapes and replacing x by 1 - x turns one tail into the other.
  EXPECT_NEAR(*incbeta(0.7, 5, 2), 1 - 0.579825, 1e-13);
  EXPECT_NEAR(*incbeta(0.5, 1e4, 1e4), 0.5, 1e-11);
  // The ends of the range are valid arguments with exact answers; an empty result would fail the
  // comparison.
  EXPECT_EQ(incbeta(0, 2, 3), 0);
  EXPECT_EQ(incbeta(1, 2, 3), 1);
  // Right values are not enough: the function must not have flagged any of them as inaccurate
  // either.
  EXPECT_EQ(problem_count(NumProblem::incomplete_beta_inaccurate), 0);
}

// Near the mean of shapes from 1e4 to 1e9 the function turns on differences of a few units in the last digit
// of x; deep in a tail it is tiny. Reference: mpmath, quadrature of the density with 30 digits.
TEST(IncompleteBeta, KeepsFullPrecisionAtHugeShapes) {
  clear_npflg();
  const struct {
    double x, a, b, lower;
  } cases[] = {
      {0.499, 1e4, 1e4, 0.38864995214253754957},
      {0.401, 2e4, 3e4, 0.67613409865784753096},
      {0.4999, 1e6, 1e6, 0.38864871786232204188},
      {0.5000033541019654, 1e9, 1e9, 0.61791142214666453198},
      {0.4999105572809224, 1e9, 1e9, 6.2209574924097095164e-16},
      {0.999999997, 1e9, 3, 0.42319007358189778756},
  };
  for (const auto& [x, a, b, lower] : cases) {
    EXPECT_NEAR(*incbeta(x, a, b) / lower, 1, 3e-14) << x << " " << a << " " << b;
    // The mirrored call must find the same number in its upper tail. The argument goes in with its
    // complement, so that a distance as small as 3e-9 from 1 is handed over and not recomputed
    // from a rounded value.
    EXPECT_NEAR(beta_tails({1 - x, x}, b, a)->upper / lower, 1, 3e-14) << x << " " << a << " " << b;
  }
  EXPECT_EQ(problem_count(NumProblem::incomplete_beta_inaccurate), 0);
}

TEST(SpecialFunctions, RefuseWhatLiesOutsideTheDomain) {
  // The condition is false only if none of the results holds a value; a result of 0 would still
  // count as one.
  for (const double bad : {0.0, -1.0, nan}) EXPECT_FALSE(loggam(bad) || digam(bad) || trigam(bad));
  for (const double bad : {-1.0, nan, infinity}) {
    EXPECT_FALSE(icgam(bad, 1) || icgam(1, bad) || icdgam(bad, 1) || icdgam(1, bad));
    EXPECT_FALSE(incbeta(bad, 1, 1) || incbeta(0.5, bad, 1) || beta(1, bad));
  }
  EXPECT_FALSE(l_poisson(0, 1) || l_negbin(1, 1, -1, 0));
}

TEST(CountLikelihoods, ValuesAndDifferenceQuotients) {
  // Central differences err by the order of h squared, while dividing by 2h magnifies rounding;
  // this step keeps both below the tolerances used here.
  constexpr double h = 1e-5;
  const PoissonLikelihood poisson = *l_poisson(2.5, 3);
  EXPECT_NEAR(poisson.value, 3 * std::log(2.5) - 2.5 - std::log(6), 1e-9);
  EXPECT_NEAR(poisson.dmu, (l_poisson(2.5 + h, 3)->value - l_poisson(2.5 - h, 3)->value) / (2 * h), 1e-7);
  EXPECT_NEAR(poisson.dmu_dmu, (l_poisson(2.5 + h, 3)->dmu - l_poisson(2.5 - h, 3)->dmu) / (2 * h), 1e-7);

  using L = NegbinLikelihood;
  // Shifts k or mu by h, the other shift being 0, and takes the slope of the member that part
  // points to. Unary * binds tighter than .*, so the result is unwrapped first.
  const auto slope = [](double L::*part, double dk, double dmu) {
    return (*l_negbin(2 + dk, 3 + dmu, 4, 2).*part - *l_negbin(2 - dk, 3 - dmu, 4, 2).*part) / (2 * h);
  };
  const L l = *l_negbin(2, 3, 4, 2);
  // The chance of 4 events with k = 2 and mean 3: k / (k + mu) = 0.4 enters twice, 0.6 four times,
  // and there are 5 arrangements.
  EXPECT_NEAR(l.value, std::log(5 * 0.4 * 0.4 * std::pow(0.6, 4)), 1e-9);
  // Second derivatives are compared with slopes of the first ones, so an error in either shows up
  // here.
  EXPECT_TRUE(near(Numbers{l.dk, l.dmu, l.dk_dk, l.dk_dmu, l.dmu_dmu},
                   {slope(&L::value, h, 0), slope(&L::value, 0, h), slope(&L::dk, h, 0), slope(&L::dk, 0, h),
                    slope(&L::dmu, 0, h)},
                   1e-5));
}

}  // namespace
}  // namespace zub::test
