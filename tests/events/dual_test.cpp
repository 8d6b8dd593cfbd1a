// Dual numbers that leave out the derivatives known to be 0 must give every other one exactly as those that
// keep them all.

#include "events/rate/parametric/dual.h"

#include <gtest/gtest.h>

#include <cstring>

#include "events/rate/parametric/laws.h"

namespace zub::events {
namespace {

using Full = Dual<3>;

// What the types know.
static_assert(decltype(Full::variable<1>(2))::shape.slopes == 0b010);
static_assert(decltype(Full::variable<1>(2))::shape.curvatures == 0);
static_assert(decltype(Full::variable<0>(1) * Full::variable<2>(1))::shape.slopes == 0b101);
static_assert(decltype(Full::variable<0>(1) * Full::variable<2>(1))::shape.curvatures ==
              1U << packed_index(2, 0));
static_assert(decltype(strict_exp(Full::variable<1>(1)))::shape.curvatures == 1U << packed_index(1, 1));
static_assert(decltype(Full::variable<0>(1) * 2.0 + 1.0)::shape.curvatures == 0);

/// Whether two dual numbers agree in every bit, but for the signs of zeros.
bool same_bits(const Full& a, const Full& b) {
  const auto same = [](double x, double y) {
    return x == y && (x == 0 || std::memcmp(&x, &y, sizeof x) == 0);
  };
  bool all = same(a.value, b.value);
  for (int i = 0; i < 3; ++i) all = all && same(a.slope[i], b.slope[i]);
  for (int k = 0; k < packed_size(3); ++k) all = all && same(a.curvature[k], b.curvature[k]);
  return all;
}

/// `law` at time `t`, from terms that keep only their own slope and from terms that keep every derivative.
template <class Law>
void expect_same_bits(const Law& law, double s, double t, std::array<double, 3> terms) {
  const auto with = [&](const auto&... term) {
    if constexpr (requires { law.template over<Full>(s, t, term...); }) {
      return law.template over<Full>(s, t, term...);
    } else {
      return law.template at<Full>(Moment{t, Moment::log_of(t)}, term...);
    }
  };
  const auto narrow = [&]<int... i>(std::integer_sequence<int, i...>) {
    return with(Full::variable<i>(terms[i])...);
  }
  (std::make_integer_sequence<int, Law::terms>());
  const auto full = [&]<int... i>(std::integer_sequence<int, i...>) {
    return with(Full(Full::variable<i>(terms[i]))...);
  }
  (std::make_integer_sequence<int, Law::terms>());
  EXPECT_TRUE(same_bits(narrow.log_rate, full.log_rate));
  EXPECT_TRUE(same_bits(narrow.cumulated, full.cumulated));
}

TEST(Dual, LeavesOutOnlyZerosInEveryLaw) {
  const std::array<double, 3> points[] = {{0.3, -0.2, 0.5}, {-1.7, 0.8, -0.4}, {2.1, 0.05, 1.3}};
  for (const double t : {0.37, 1.9, 12.5}) {
    for (const std::array<double, 3>& terms : points) {
      SCOPED_TRACE(t);
      expect_same_bits(Exponential{}, 0.1, t, terms);
      expect_same_bits(Gompertz{}, 0.1, t, terms);
      expect_same_bits(GompertzMakeham{}, 0.1, t, terms);
      expect_same_bits(Weibull{}, 0, t, terms);
      expect_same_bits(Sickle{}, 0, t, terms);
      expect_same_bits(LogLogistic{}, 0, t, terms);
      expect_same_bits(ScaledLogLogistic{}, 0, t, terms);
      expect_same_bits(LogNormal{}, 0, t, terms);
      expect_same_bits(ShiftedLogNormal{}, 0.2, t, terms);
      expect_same_bits(GeneralizedGamma{2, std::lgamma(2)}, 0, t, terms);
      expect_same_bits(InverseGaussian{}, 0, t, terms);
    }
  }
}

TEST(Dual, ProductAndChainRuleGiveTheFullDerivatives) {
  // f(x, y) = exp(x y) + x: slopes y e + 1 and x e, curvatures y^2 e, (1 + x y) e and x^2 e.
  const double x = 0.7, y = -1.3, e = std::exp(x * y);
  const Dual<2> f = strict_exp(Dual<2>::variable<0>(x) * Dual<2>::variable<1>(y)) + Dual<2>::variable<0>(x);
  EXPECT_DOUBLE_EQ(f.value, e + x);
  EXPECT_DOUBLE_EQ(f.slope[0], y * e + 1);
  EXPECT_DOUBLE_EQ(f.slope[1], x * e);
  EXPECT_DOUBLE_EQ(f.curvature[packed_index(0, 0)], y * y * e);
  EXPECT_DOUBLE_EQ(f.curvature[packed_index(1, 0)], (1 + x * y) * e);
  EXPECT_DOUBLE_EQ(f.curvature[packed_index(1, 1)], x * x * e);
}

}  // namespace
}  // namespace zub::events
