/*
 * Compares the sums that get_flval forms over all units with the same sums built from single
 * units, for the value, the gradient and the packed second derivatives. The passes are repeated,
 * because an evaluator may reuse stored terms from earlier ones.
 */
#include "expr/function/function_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "expr/defined_function.h"
#include "support/text.h"

namespace zub::test {
namespace {

constexpr Index units = 300;  // more than a batch
const Numbers point = {0.3, -0.2};

// The units disagree about the condition. The terms in `case` alone are stored from the second pass on, but
// for the logarithm, which some cases do not have.
const char* const definition =
    "p=a*sin(case)+b,fn=if(gt(case,100),p*p*log(case-100),-lgam(case)*exp(b))+sqrt(case)^a";

TEST(FunctionEvaluator, TheSumIsThatOfTheSingleUnitsInEveryPass) {
  FunctionEvaluator f(defined(definition), {}, units);
  // The order is the value, two slopes and the three distinct second derivatives of two
  // parameters.
  Numbers expected(6);
  for (Index unit = 0; unit < units; ++unit) {
    const FunctionValue term = f.get_fival(point, unit, DerivativeOrder::second);
    expected[0] += term.value;
    for (Index k = 0; k < 2; ++k) expected[1 + k] += term.gradient[k];
    for (Index k = 0; k < 3; ++k) expected[3 + k] += term.hessian[k];
  }
  // Three passes cover the evaluation before, during and after the storing of terms.
  for (int pass = 0; pass < 3; ++pass) {
    const auto [error, value, g, h, terms] = f.get_flval(point, DerivativeOrder::second);
    EXPECT_TRUE(near(Numbers{value, g[0], g[1], h[0], h[1], h[2]}, expected, 1e-12)) << pass;
    EXPECT_EQ(terms, units);
  }
}

TEST(FunctionEvaluator, DeliversTheGradientsOfTheUnits) {
  FunctionEvaluator f(defined(definition), {}, units);
  Numbers values(units);
  Matrix gradients(units, 2);
  ASSERT_FALSE(f.get_unit_values(point, values, &gradients));

  Index shown = 0;
  const auto each = [&](Index unit, std::span<const double> g) {
    EXPECT_TRUE(near(g, {gradients(unit, 0), gradients(unit, 1)}));
    // The counter proves that units arrive once each and in ascending order.
    EXPECT_EQ(unit, shown++);
  };
  EXPECT_EQ(f.get_flval(point, DerivativeOrder::first, each).NOCUsed, units);
  EXPECT_EQ(shown, units);
}

TEST(FunctionEvaluator, ReadsTheEpisodeAnewInEveryPass) {
  double time = 0;
  // The evaluator sees the local variable itself, not a copy. If time were stored like the terms
  // in case, later passes would repeat the first result, 2*exp(0).
  FunctionEvaluator f(defined("a*exp(time)"), {.episode = {.EDVALTime = UnitValues::all(time)}}, 2);
  for (; time < 3; ++time) EXPECT_DOUBLE_EQ(f.get_flval(Numbers{1}).value, 2 * std::exp(time));
}

}  // namespace
}  // namespace zub::test
