#include "numeric/regression/orthogonal_distance.h"

#include <cmath>

#include "support/text.h"

namespace zub::test {
namespace {

// Petal length and width of iris versicolor.
const Numbers petal_length{4.7, 4.5, 4.9, 4,   4.6, 4.5, 4.7, 3.3, 4.6, 3.9, 3.5, 4.2, 4,
                           4.7, 3.6, 4.4, 4.5, 4.1, 4.5, 3.9, 4.8, 4,   4.9, 4.7, 4.3, 4.4,
                           4.8, 5,   4.5, 3.5, 3.8, 3.7, 3.9, 5.1, 4.5, 4.5, 4.7, 4.4, 4.1,
                           4,   4.4, 4.6, 4,   3.3, 4.2, 4.2, 4.2, 4.3, 3,   4.1};
const Numbers petal_width{1.4, 1.5, 1.5, 1.3, 1.5, 1.3, 1.6, 1,   1.3, 1.4, 1,   1.5, 1,   1.4, 1.3, 1.4, 1.5,
                          1,   1.5, 1.1, 1.8, 1.3, 1.5, 1.2, 1.3, 1.4, 1.4, 1.7, 1.5, 1,   1.1, 1,   1.2, 1.6,
                          1.5, 1.6, 1.5, 1.3, 1.3, 1.3, 1.2, 1.4, 1.2, 1,   1.3, 1.2, 1.3, 1.3, 1.1, 1.3};

// Puromycin, treated: substrate concentration and reaction rate.
const Numbers concentration{0.02, 0.02, 0.06, 0.06, 0.11, 0.11, 0.22, 0.22, 0.56, 0.56, 1.1, 1.1};
const Numbers rate{76, 47, 97, 107, 123, 139, 159, 152, 191, 201, 207, 200};

Matrix one_column(const Numbers& values) { return Matrix::column_vector(values); }

/// b0 + b1 x, optionally with its derivatives; b2 and beyond, if there are any, do nothing.
class StraightLine : public OdrModel {
 public:
  explicit StraightLine(bool analytic = false) : analytic_(analytic) {}
  bool values(std::span<const double> b, const Matrix& x, std::span<double> f) override {
    for (Index i = 0; i < x.rows(); ++i) f[i] = b[0] + b[1] * x(i, 0);
    return true;
  }
  bool has_derivatives() const override { return analytic_; }
  bool derivatives(std::span<const double> b, const Matrix& x, Matrix& fjb, Matrix* fjd) override {
    for (Index i = 0; i < x.rows(); ++i) {
      fjb(i, 0) = 1;
      fjb(i, 1) = x(i, 0);
      for (Index k = 2; k < fjb.cols(); ++k) fjb(i, k) = 0;
      if (fjd) (*fjd)(i, 0) = b[1];
    }
    return true;
  }

 private:
  bool analytic_;
};

/// a x / (b + x), which cannot be evaluated where b + x is 0.
class MichaelisMenten : public OdrModel {
 public:
  bool values(std::span<const double> b, const Matrix& x, std::span<double> f) override {
    for (Index i = 0; i < x.rows(); ++i) {
      if (b[1] + x(i, 0) == 0) return false;
      f[i] = b[0] * x(i, 0) / (b[1] + x(i, 0));
    }
    return true;
  }
};

TEST(OrthogonalDistance, FitsTheLineOfLeastPerpendicularDistance) {
  // For a straight line with equal weights the fit has a closed form: the slope is
  // (syy - sxx + sqrt((syy - sxx)^2 + 4 sxy^2)) / (2 sxy); computed in R.
  const Matrix x = one_column(petal_length);
  for (const bool analytic : {false, true}) {
    StraightLine line(analytic);
    const OdrFit fit = doddrv({.x = x, .y = petal_width, .sstol = 1e-12}, line, Numbers{-0.1, 0.3});
    ASSERT_TRUE(converged(fit.result)) << static_cast<int>(fit.result);
    // The sum of squares is stationary at the solution, so it is met far more closely than its parts.
    EXPECT_TRUE(near(fit.b, {-0.175025500045, 0.352353403766}, 2e-6));
    EXPECT_NEAR(fit.ODRWEps, 0.5818337482430, 2e-7);
    EXPECT_NEAR(fit.ODRWDel, 0.0722363594656, 2e-7);
    EXPECT_NEAR(fit.ODRWEps + fit.ODRWDel, 0.5818337482430 + 0.0722363594656, 1e-11);
    EXPECT_NEAR(fit.ODRRVar, 0.0136264605773, 1e-12);
    EXPECT_EQ(fit.ODRDf, 48);
    EXPECT_EQ(fit.ODRRDef, 0);
    ASSERT_TRUE(fit.covariance);
    // Each observation's point on the line is the foot of its perpendicular.
    for (Index i = 0; i < x.rows(); ++i) {
      EXPECT_NEAR(fit.fitted[i], fit.b[0] + fit.b[1] * fit.x_plus_delta(i, 0), 1e-12);
      EXPECT_NEAR(fit.eps[i], fit.fitted[i] - petal_width[i], 1e-12);
      EXPECT_NEAR((fit.x_plus_delta(i, 0) - x(i, 0)) + fit.b[1] * fit.eps[i], 0, 1e-6);
    }
    EXPECT_EQ(fit.ODRNFJ > 0, analytic);
  }
}

TEST(OrthogonalDistance, FitsANonlinearCurveByLeastSquares) {
  // R: nls(rate ~ a*conc/(b+conc), start = list(a = 200, b = 0.1)) on Puromycin, treated.
  MichaelisMenten model;
  const Matrix x = one_column(concentration);
  const OdrFit fit =
      doddrv({.x = x, .y = rate, .ODRTyp = OdrType::ordinary_least_squares}, model, Numbers{200, 0.1});
  ASSERT_TRUE(converged(fit.result)) << static_cast<int>(fit.result);
  EXPECT_TRUE(near(fit.b, {212.6836299398, 0.0641211053162}, 1e-6));
  EXPECT_TRUE(near(fit.standard_errors, {6.94714885036, 0.00828093058226}, 1e-5));
  EXPECT_NEAR(fit.ODRWEps, 1195.44881449, 1e-6);
  EXPECT_EQ(fit.ODRWDel, 0);
  EXPECT_EQ(fit.ODRDf, 10);
  EXPECT_TRUE(fit.x_plus_delta.empty());
}

TEST(OrthogonalDistance, AWeightCountsLikeRepeatedObservations) {
  // A weight of sqrt(2) on an error makes its square count twice, as if the observation came twice.
  MichaelisMenten model;
  Numbers x2 = concentration, y2 = rate, weights(concentration.size(), 1.0);
  x2.push_back(concentration[3]);
  y2.push_back(rate[3]);
  weights[3] = std::sqrt(2.0);
  for (const OdrType type : {OdrType::ordinary_least_squares, OdrType::orthogonal_distance}) {
    const Matrix x = one_column(concentration);
    const Matrix repeated = one_column(x2);
    const OdrFit weighted =
        doddrv({.x = x, .y = rate, .ODRTyp = type, .weights = weights}, model, Numbers{200, 0.1});
    const OdrFit twice = doddrv({.x = repeated, .y = y2, .ODRTyp = type}, model, Numbers{200, 0.1});
    ASSERT_TRUE(converged(weighted.result));
    ASSERT_TRUE(converged(twice.result));
    EXPECT_TRUE(near(weighted.b, {twice.b[0], twice.b[1]}, 1e-6));
    EXPECT_NEAR(weighted.ODRWEps + weighted.ODRWDel, twice.ODRWEps + twice.ODRWDel, 1e-6);
  }
}

TEST(OrthogonalDistance, EndsAtOnceOnAnExactFit) {
  StraightLine line;
  const Matrix x = one_column({1, 2, 3, 4});
  const OdrFit fit = doddrv({.x = x, .y = Numbers{3, 5, 7, 9}}, line, Numbers{1, 2});
  EXPECT_EQ(fit.result, OdrResult::squared_convergence);
  EXPECT_EQ(fit.ODRNIt, 0);
  EXPECT_TRUE(near(fit.b, {1, 2}));
  EXPECT_EQ(fit.ODRWEps, 0);
}

TEST(OrthogonalDistance, ReportsAParameterWithoutInfluenceAsRankDeficient) {
  StraightLine line(true);
  const Matrix x = one_column(concentration);
  const OdrFit fit =
      doddrv({.x = x, .y = rate, .ODRTyp = OdrType::ordinary_least_squares}, line, Numbers{100, 100, 1});
  ASSERT_TRUE(has_estimates(fit.result));
  EXPECT_EQ(fit.ODRRDef, 1);
  EXPECT_FALSE(fit.covariance);
  EXPECT_EQ(fit.ODRDf, 0);
  EXPECT_TRUE(std::isfinite(fit.b[0]) && std::isfinite(fit.b[1]));
  EXPECT_EQ(fit.b[2], 1);
}

TEST(OrthogonalDistance, StopsAtTheIterationLimitWithoutCovariance) {
  MichaelisMenten model;
  const Matrix x = one_column(concentration);
  const OdrFit fit = doddrv({.x = x, .y = rate, .ODRTyp = OdrType::ordinary_least_squares, .ODRMXIt = 1},
                            model, Numbers{210, 0.07});
  EXPECT_EQ(fit.result, OdrResult::exceeded_iterations);
  EXPECT_EQ(fit.ODRNIt, 1);
  EXPECT_FALSE(fit.covariance);
  EXPECT_EQ(fit.fitted.size(), concentration.size());

  const OdrFit none = doddrv({.x = x, .y = rate, .ODRMXIt = 0}, model, Numbers{150, 0.2});
  EXPECT_EQ(none.result, OdrResult::exceeded_iterations);
  EXPECT_EQ(none.ODRNIt, 0);
  EXPECT_TRUE(near(none.b, {150, 0.2}));
}

TEST(OrthogonalDistance, KeepsAGoodStepWhenNoTrialIsLeftForALargerOne) {
  // With x spread over decades the scaled steps in delta are long, and the trust region grows by many
  // doublings within one iteration; running out of trials then is no failure of the step search.
  Numbers xs, ys;
  for (int i = 1; i <= 1000; ++i) {
    xs.push_back(i / 100.0);
    ys.push_back(5 * xs.back() / (0.8 + xs.back()) + 0.1 * std::sin(7.0 * i));
  }
  const Matrix x = one_column(xs);
  StraightLine line(true);
  for (const Index limit : {4, 6, 10}) {
    const OdrFit fit = doddrv({.x = x, .y = ys, .ODRMXIt = limit}, line, Numbers{0, 0});
    EXPECT_TRUE(has_estimates(fit.result)) << limit << ": " << static_cast<int>(fit.result);
  }
}

TEST(OrthogonalDistance, RecoversFromTrialsWhereTheModelFails) {
  // From b = 0.001 the first steps make b + x vanish or turn negative for the smallest x; the
  // fit must step back and still find the least-squares curve.
  MichaelisMenten model;
  const Matrix x = one_column(concentration);
  const OdrFit fit =
      doddrv({.x = x, .y = rate, .ODRTyp = OdrType::ordinary_least_squares}, model, Numbers{10, 0.001});
  ASSERT_TRUE(converged(fit.result)) << static_cast<int>(fit.result);
  EXPECT_TRUE(near(fit.b, {212.6836299398, 0.0641211053162}, 1e-6));
}

TEST(OrthogonalDistance, TakesTheGoodDigitsGivenOrEstimatesThem) {
  // Digits from 2 to 15 are taken as they stand; others are estimated from four more evaluations.
  class Digits : public OdrObserver {
   public:
    void accuracy(int digits, double eta, bool found) override {
      EXPECT_TRUE(found);
      EXPECT_NEAR(eta, std::pow(10.0, -digits), 10 * eta);
      seen = digits;
    }
    int seen = -1;
  };
  MichaelisMenten model;
  const Matrix x = one_column(concentration);
  const auto fit_with = [&](int ndigit, Digits& digits) {
    return doddrv(
        {.x = x, .y = rate, .ODRTyp = OdrType::ordinary_least_squares, .ndigit = ndigit, .ODRMXIt = 0}, model,
        Numbers{200, 0.1}, &digits);
  };
  Digits given, estimated, too_many;
  EXPECT_EQ(fit_with(15, given).ODRNF, 1);
  EXPECT_EQ(given.seen, 15);
  EXPECT_EQ(fit_with(0, estimated).ODRNF, 5);
  EXPECT_GE(estimated.seen, 13);
  EXPECT_EQ(fit_with(20, too_many).ODRNF, 5);
}

TEST(OrthogonalDistance, RefusesProblemsItCannotFit) {
  StraightLine line;
  MichaelisMenten model;
  const Matrix x = one_column({1, 2, 3});
  const Numbers y{1, 2, 4};
  EXPECT_EQ(doddrv({.x = x, .y = y}, line, Numbers{0, 0, 0, 0}).result, OdrResult::bad_free_parameters);
  const bool none[] = {false, false};
  EXPECT_EQ(doddrv({.x = x, .y = y, .free = none}, line, Numbers{0, 0}).result,
            OdrResult::bad_free_parameters);
  EXPECT_EQ(doddrv({.x = x, .y = y, .weights = Numbers{1, -1, 1}}, line, Numbers{0, 0}).result,
            OdrResult::negative_weight);
  EXPECT_EQ(doddrv({.x = x, .y = y, .weights = Numbers{1, 0, 0}}, line, Numbers{0, 0}).result,
            OdrResult::bad_problem);
  EXPECT_EQ(doddrv({.x = x, .y = y}, model, Numbers{1, -1}).result, OdrResult::cannot_evaluate);
}

TEST(OrthogonalDistance, KeepsFixedParametersAsTheyAre) {
  // With the intercept fixed at 0 the least-squares slope is sum xy / sum x^2.
  StraightLine line;
  const Matrix x = one_column({1, 2, 3, 4});
  const Numbers y{1.1, 1.9, 3.2, 3.9};
  const bool free[] = {false, true};
  const OdrFit fit =
      doddrv({.x = x, .y = y, .ODRTyp = OdrType::ordinary_least_squares, .free = free}, line, Numbers{0, 1});
  ASSERT_TRUE(converged(fit.result));
  EXPECT_EQ(fit.b[0], 0);
  EXPECT_NEAR(fit.b[1], 30.0 / 30.0 * (1.1 + 3.8 + 9.6 + 15.6) / 30.0, 1e-8);
  ASSERT_EQ(fit.standard_errors.size(), 2u);
  EXPECT_EQ(fit.standard_errors[0], 0);
  EXPECT_GT(fit.standard_errors[1], 0);
}

}  // namespace
}  // namespace zub::test
