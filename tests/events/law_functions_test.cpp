// The special functions of the rate laws, where their plain formulas fail. Expected values from mpmath.

#include "events/rate/parametric/law_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "events/rate/parametric/moment.h"

namespace zub::events {
namespace {

// Found values are divided by expected ones, so the tolerances are relative. An absolute tolerance
// would accept 0 where 8.76e-27 is due.
TEST(LawFunctions, KeepTheirRelativeAccuracy) {
  struct Case {
    Expansion found;
    Expansion expected;
  };
  // The exponential moments match the integral of u^n exp(x u) over u from 0 to 1, n being the
  // first argument. At n = 0 and x = 0 this gives 1, 1/2 and 1/3; at n = 1 and x = -500 nearly
  // 1/500^2 = 4e-6.
  const Case cases[] = {
      {expansions::exponential_moment(0, 0), {1.0, 0.5, 0.333333333333}},
      {expansions::exponential_moment(0, 1e-9), {1.0000000005, 0.500000000333, 0.333333333583}},
      {expansions::exponential_moment(0, 1.001), {1.71928218769, 1.00071856362, 0.718845497136}},
      {expansions::exponential_moment(1, -1e-6), {0.499999666667, 0.333333083333, 0.2499998}},
      {expansions::exponential_moment(1, -0.999), {0.26440177743, 0.160716767014, 0.114016813242}},
      {expansions::exponential_moment(1, -500), {4.0e-6, 1.6e-8, 9.6e-11}},
      {expansions::log_one_plus_exp(-60), {8.7565107627e-27, 8.7565107627e-27, 8.7565107627e-27}},
      {expansions::log_one_plus_exp(60), {60.0, 1.0, 8.7565107627e-27}},
      {expansions::log_one_minus_exp(-1e-10), {-23.02585093, -9999999999.5, -1.0e+20}},
      {expansions::log_one_minus_exp(-60), {-8.7565107627e-27, -8.7565107627e-27, -8.7565107627e-27}},
      {expansions::log_normal_tail(-9), {-1.12858840595e-19, -1.02797735717e-18, -9.2517962145e-18}},
      {expansions::log_normal_tail(50), {-1254.83136114, -50.0199840319, -0.999600956813}},
      {expansions::log_gamma_tail(-12, 4, std::log(6)),
       {-5.93815448979e-23, -2.3752588771e-22, -9.50102091429e-22}},
      {expansions::log_gamma_tail(5, 4, std::log(6)), {-135.184637553, -145.433506373, -148.392681191}},
      {expansions::log_gamma_tail(8, 4, std::log(6)), {-2958.74873995, -2977.95899377, -2980.95697998}},
  };
  for (const Case& one : cases) {
    // The pointer difference is the index of the row, which identifies it in a failure message.
    SCOPED_TRACE(&one - cases);
    EXPECT_NEAR(one.found.value / one.expected.value, 1, 1e-8);
    EXPECT_NEAR(one.found.slope / one.expected.slope, 1, 1e-6);
    EXPECT_NEAR(one.found.curvature / one.expected.curvature, 1, 1e-6);
  }
}

/// The logarithm of `x`, with its derivatives.
Expansion logarithm(double x) {
  const Dual<1> found = rlog(Dual<1>::variable<0>(x));
  return {found.value, found.slope[0], found.curvature[0]};
}

// The floors are 1e-152 for `rlog` and 1e-12 for 1 - exp(x). Below them the function is constant,
// so both derivatives must be 0; just above, at x = -1e-11, the slope is still -1e11.
TEST(LawFunctions, HeldAtAFloorHaveNoDerivatives) {
  struct Case {
    Expansion found;
    Expansion expected;
  };
  const Case cases[] = {
      {logarithm(1e-100), {std::log(1e-100), 1e100, -1e200}},
      {logarithm(1e-160), {std::log(1e-152), 0, 0}},
      {logarithm(-2), {std::log(1e-152), 0, 0}},
      {expansions::log_one_minus_exp(-1e-11), {std::log(1e-11), -1e11, -1e22}},
      {expansions::log_one_minus_exp(0), {std::log(1e-12), 0, 0}},
      {expansions::log_one_minus_exp(1e-9), {std::log(1e-12), 0, 0}},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(&one - cases);
    EXPECT_NEAR(one.found.value, one.expected.value, 1e-9);
    // Where 0 is expected the tolerance is 0 too, so a derivative at the floor must vanish
    // exactly.
    EXPECT_NEAR(one.found.slope, one.expected.slope, 1e-9 * std::abs(one.expected.slope));
    EXPECT_NEAR(one.found.curvature, one.expected.curvature, 1e-9 * std::abs(one.expected.curvature));
  }
}

// A time that carries its logarithm gives the laws what `rlog` of the time would, and counts as often.
TEST(Moment, CarriesTheLogarithmOfRlog) {
  for (const double t : {-1.0, 0.0, 1e-200, 1e-152, 0.5, 3.0, 1e300}) {
    SCOPED_TRACE(t);
    clear_npflg();
    const double expected = rlog(t);
    const std::int64_t counted = problem_count(NumProblem::exp_or_log_clamped);
    // The counter starts again, so that only the two calls with a `Moment` are counted; `log_of`
    // also runs after this point and must add nothing itself.
    clear_npflg();
    EXPECT_EQ(rlog(Moment{t, Moment::log_of(t)}), expected);
    EXPECT_EQ(rlog(Moment{t}), expected);
    EXPECT_EQ(problem_count(NumProblem::exp_or_log_clamped), 2 * counted);
  }
}

// A remembered power is the one that would be computed, and an argument beyond the limits counts each time.
TEST(RememberedPower, GivesStrictExpAndCountsAsOften) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Pairs test the reuse of a power and the changes between them its replacement. NaN never equals
  // itself, and -0.0 equals 0.0 though their bits differ.
  const double arguments[] = {0.5, 0.5, -0.0, 0.0, 400, 400, -400, -400, nan, nan, 350, 350, -2, 0.5};
  clear_npflg();
  for (const double x : arguments) strict_exp(x);
  const std::int64_t counted = problem_count(NumProblem::exp_or_log_clamped);
  clear_npflg();
  RememberedPower power;
  for (const double x : arguments) {
    SCOPED_TRACE(x);
    const double expected = strict_exp(x);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(power.of(x)));
    } else {
      EXPECT_EQ(power.of(x), expected);
    }
  }
  // The two 400s and two -400s count; NaN and 350 do not.
  EXPECT_EQ(counted, 4);
  // The loop calls both `strict_exp` and `power.of` for each argument, hence twice the count.
  EXPECT_EQ(problem_count(NumProblem::exp_or_log_clamped), 2 * counted);
}

}  // namespace
}  // namespace zub::events
