// Reference values: closed forms.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numeric/integration/settings.h"
#include "numeric/integration/tables.h"

namespace zub::test {
namespace {

using std::numbers::pi;

// The integration settings are shared by the whole program, so each test sets its method first and
// puts the defaults back afterwards. Without that, later tests would run with the last method
// chosen here.
class EveryMethod : public testing::TestWithParam<IntegrationMethod> {
  void SetUp() override { set_integration_settings({GetParam(), 1e-9, 1e-12}); }
  void TearDown() override { set_integration_settings({}); }
};

INSTANTIATE_TEST_SUITE_P(Integration, EveryMethod,
                         testing::Values(IntegrationMethod::qng, IntegrationMethod::qsub,
                                         IntegrationMethod::sniff, IntegrationMethod::qtrap,
                                         IntegrationMethod::qsimp),
                         [](const auto& test) { return std::to_string(test.index + 1); });

TEST_P(EveryMethod, ReachesItsGoal) {
  const struct {
    double (*f)(double);
    // The squared cosine is a trap for equal steps: the trapezoidal rule with one and with two
    // intervals gives 2 pi both times, and with four it gives pi. The last two integrals are 0,
    // where a purely relative error goal is of no help.
    double a, b, integral;
  } cases[] = {
      {[](double x) { return x * std::sin(3 * x); }, 0, 2, std::sin(6) / 9 - 2 * std::cos(6) / 3},
      {[](double x) { return std::exp(8 * (x - 1)); }, 0, 1, (1 - std::exp(-8)) / 8},
      {[](double x) { return std::cos(x) * std::cos(x); }, 0, 2 * pi, pi},
      {[](double x) { return x * x * x; }, -1, 1, 0},
      {[](double) { return 0.0; }, 0, 1, 0},
  };
  for (const auto& [f, a, b, integral] : cases)
    EXPECT_NEAR(ni_gen(f, a, b).value(), integral, 1e-8) << integral;
}

TEST_P(EveryMethod, AnIntegrandMayIntegrate) {
  // The inner integral is 2 (y + 1), whose integral from 0 to 1 is 3. An integration under way
  // must not keep its state where the inner one would overwrite it.
  const auto inner = [](double y) { return ni_gen([](double) { return 2.0; }, -1, y); };
  EXPECT_NEAR(ni_gen(inner, 0, 1).value(), 3, 1e-9);
}

TEST_P(EveryMethod, StopsAtTheFirstBadValue) {
  for (const std::optional<double> bad : {std::optional<double>(), {std::nan("")}, {HUGE_VAL}}) {
    int calls = 0;
    // The first two calls return x and the third the bad value: none at all, NaN or infinity.
    // Counting the calls shows that the integrand is not asked again after that.
    EXPECT_FALSE(integrate([&](double x) { return ++calls < 3 ? x : bad; }, 0, 1));
    EXPECT_EQ(calls, 3);
  }
}

TEST(Integration, OnlyAdaptiveMethodsMasterAKink) {
  const auto kink = [](double x) { return std::sqrt(std::abs(x - 0.3)); };
  // The integral of the root of the distance is 2/3 of the distance to the power 1.5, taken on
  // both sides of 0.3.
  const double integral = (std::pow(0.3, 1.5) + std::pow(0.7, 1.5)) / 1.5;
  const Quadrature fixed = qng(kink, 0, 1, 0, 1e-7).value();
  EXPECT_FALSE(fixed.converged);
  // qng has a fixed series of rules, and 87 calls mean that it went through to the largest. The
  // smooth square at the end of this test is settled after 21.
  EXPECT_EQ(fixed.calls, 87);
  for (const auto method : {qsub, qsniff}) {
    const Quadrature adaptive = method(kink, 0, 1, 1e-7).value();
    EXPECT_TRUE(adaptive.converged);
    EXPECT_NEAR(adaptive.value, integral, 1e-6);
  }
  EXPECT_EQ(qng([](double x) { return x * x; }, 0, 1, 1e-4, 1e-4)->calls, 21);
}

TEST(Integration, NestedRulesHaveTheirDegree) {
  const auto check = [](QuadratureRule rule, int even_power) {
    double sum = 0;
    // The rules are symmetric and list one node of each pair, hence the factor 2. A node at 0 adds
    // nothing to these powers, so its weight is not tested here.
    for (const auto& [x, weight] : rule) sum += 2 * weight * std::pow(x, even_power);
    // The integral of x^m from -1 to 1 is 2 / (m + 1) for even m.
    EXPECT_NEAR(sum * (even_power + 1), 2, 1e-13) << even_power;
  };
  const int kronrod_powers[] = {18, 30, 64, 130};
  for (int i = 0; i < 4; ++i) check(kronrod_rules()[i], kronrod_powers[i]);
  // The powers run 4, 10, 22 and so on up to 382.
  for (int i = 1; i < 8; ++i) check(patterson_rules()[i], (3 << i) - 2);
}

TEST(Integration, GaussHermite) {
  const auto integral = [](auto f, int n, HermiteWeight kind) {
    double sum = 0;
    for (const auto [x, weight] : gauss_hermite(n, kind)) sum += weight * f(x);
    return sum;
  };
  for (const int n : {3, 4, 5, 6, 7, 9, 12}) {
    const auto moments = [](double t) { return 1 + t * t * t + t * t * t * t; };
    // Under the normal density the moments of order 0, 3 and 4 are 1, 0 and 3, together 4. Three
    // nodes are exact up to degree 5, so even the smallest rule must hit it.
    EXPECT_NEAR(integral(moments, n, HermiteWeight::normal_density), 4, 1e-13);
    const auto bell = [](double t) { return std::exp(-t * t); };
    // Without a weight the sum approximates the plain integral of f. The bell is the Hermite
    // weight itself times a constant, so every n here gives it exactly.
    EXPECT_NEAR(integral(bell, n, HermiteWeight::none), std::sqrt(pi), 1e-13);
  }
  // A number of nodes without a table gives an empty rule.
  EXPECT_TRUE(gauss_hermite(8, HermiteWeight::none).empty());
}

}  // namespace
}  // namespace zub::test
