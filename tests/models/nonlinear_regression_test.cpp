// Reference values: R 4 (nls, lm, vcov) on Puromycin (treated) and cars; the line of orthogonal distance
// regression from its closed form, computed in R.

#include "support/scratch.h"

namespace zub::test {
namespace {

const std::string enzyme = "nvar(dfile=puromycin.dat, X<8>=c1, Y=c2, W<8>=10*c1);\n";
const std::string cars = "nvar(dfile=cars.dat, Speed=c1, Dist=c2, Twice=2*c1, Low=le(c2,80));\n";

TEST(Nlreg, FitsAUserFunctionWithItsFiles) {
  // R: nls(y ~ a*x/(b+x), start = list(a = 200, b = 0.1)), with vcov and fitted.
  const Scratch scratch;
  const Outcome run = scratch.run(enzyme +
                                  "nlreg(v=Y,X, xp=200,0.1, pres=res, dzub=res.cf, pcov=cov, ppar=par,"
                                  " mfmt=-16.8)=fn=a*X/(b+X);\n"
                                  "nlreg(v=Y,X, xp=200,0.1, dopt=1)=fn=a*X/(b+X);");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.contains("Idx  Parameter      Value      Error    Value/E  Signif\n" +
                               std::string(56, '-') +
                               "\n  1  a            212.6836     6.9471    30.6145  1.0000\n"
                               "  2  b              0.0641     0.0083     7.7432  1.0000\n"));
  EXPECT_TRUE(run.out.shows({"Derivatives: analytical", "Degrees of freedom: 10",
                             "Sum of squared epsilon: 1195.45", "Variance of residuals: 119.545"}));
  EXPECT_TRUE(run.out.after("Derivatives: numerical")
                  .shows({"Convergence reached", "a 212.6836 6.9471", "b 0.0641 0.0083"}));

  const Rows residuals = scratch.file("res").rows();
  ASSERT_EQ(residuals.size(), 12U);
  EXPECT_TRUE(near(residuals[0], {1, 76, 50.56605691, 50.56605691 - 76, 0.02}, 1e-7));
  EXPECT_TRUE(near(scratch.file("cov").rows(),
                   {{48.2628771490, 0.0440143795}, {0.0440143795, 6.857381131e-05}}, 1e-5));
  EXPECT_TRUE(near(scratch.file("par").rows(), {{212.6836, 6.9471}, {0.0641, 0.0083}}, 1e-4));
  EXPECT_TRUE(
      scratch.file("res.cf").contains("  Case    [6.0] = c1 ,\n  Y       [10.4] = c2 ,\n"
                                      "  EY      [10.4] = c3 , # estimated\n"
                                      "  EPS     [10.4] = c4 ,\n  X       [10.4] = c5 ,\n);\n"));
  EXPECT_TRUE(run.out.shows({"Covariance matrix written to: cov", "Estimated values written to: res",
                             "ZUB description written to: res.cf"}));
}

TEST(Nlreg, CaseWeightsMultiplyTheSquaredErrors) {
  // R: nls(..., weights = 10*x); each squared error counts with its weight, as in the other commands.
  const Outcome run = run_script(enzyme + "cwt=W;\n nlreg(v=Y,X, xp=200,0.1)=fn=a*X/(b+X);");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Using weights defined by: W", "Sum of squared epsilon: 1374.45",
                             "a 218.1517 3.3968", "b 0.0747 0.0087"}));
}

TEST(Nlreg, LinearPredictorIsTheLeastSquaresLine) {
  // R: lm(dist ~ speed, cars) and lm(dist ~ 0 + speed, cars); sel= does not apply.
  const Outcome run =
      run_script(cars + "nlreg(v=Dist,Speed, ppar=par, sel=Low);\n nlreg(v=Dist,Speed, ni=1, dopt=1);");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"linear predictor [including intercept]", "Warning: sel parameter ignored",
                             "Intercept -17.5791 6.7584", "Speed 3.9324 0.4155",
                             "linear predictor [without intercept]", "Derivatives: numerical approximation",
                             "Speed 2.9091 0.1414"}));
  EXPECT_TRUE(run.out.contains("Parameter estimates written to: par"));
}

TEST(Nlreg, OrthogonalDistanceByUserFunctionAndLinearPredictorAgree) {
  // The line that minimises the perpendicular distances of (Speed, Dist): slope
  // (syy - sxx + sqrt((syy - sxx)^2 + 4 sxy^2)) / (2 sxy), computed in R.
  const Scratch scratch;
  const Outcome run = scratch.run(cars +
                                  "nlreg(v=Dist,Speed, opt=2, xp=-17,4, pres=res, dzub=res.cf);\n"
                                  "nlreg(v=Dist,Speed, opt=2, xp=-17,4)=fn=b0+b1*Speed;");
  ASSERT_TRUE(run.succeeded());
  const double slope = 5.95350129551;  // intercept -48.70391995085
  EXPECT_TRUE(run.out.shows({"Sum of squared delta", "Intercept -48.7039", "Speed 5.9535",
                             "Function: user-defined", "Derivatives: numerical approximation",
                             "Sum of squared delta", "b0 -48.7039", "b1 5.9535"}));

  // Each fitted point is the foot of the perpendicular: x + delta, fitted value and error agree.
  for (const Numbers& row : scratch.file("res").rows()) {
    ASSERT_EQ(row.size(), 6U);
    EXPECT_NEAR(row[2], row[1] + row[3], 1e-3);
    EXPECT_NEAR(row[5] - row[4], -slope * row[3], 2e-3);
  }
  EXPECT_TRUE(scratch.file("res.cf").contains("  ESpeed  [10.4] = c6 , # estimated\n"));
}

TEST(Nlreg, CensoredResponsesAreReplacedByFittedValues) {
  // Once the replaced responses lie on the curve, the fit is that of the observed cases alone:
  // R: lm(dist ~ speed, cars, subset = dist <= 80).
  const Outcome run = run_script(cars + "nlreg(v=Dist,Speed, yw=Low, mxcyc=60);");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Number of censored observations: 5 [10 pct]",
                             "Will perform up to 60 cycles to adjust for censored cases.",
                             "Cycle 0 :", "Cycle 60 :", "Intercept -7.7769", "Speed 3.0915"}));
  // Without a censored case the cycles run all the same.
  const Outcome none = run_script(cars + "nlreg(v=Dist,Speed, yw=Speed);");
  EXPECT_TRUE(none.out.shows({"Number of censored observations: 0", "Cycle 20 :", "Speed 3.9324"}));
}

TEST(Nlreg, RefusesWhatItCannotFit) {
  const Scratch scratch;
  const struct {
    std::string command;
    std::string message;
  } cases[] = {
      {"nlreg(v=Dist,Speed, nw=2);", "Error: nlreg command requires cross-section data (nw=1)."},
      {"nlreg(v=Dist);", "Error: need at least two variables."},
      {"nlreg(v=Dist,Speed, xp=1,-4)=fn=a*log(b+Speed);", "Problem: cannot evaluate function."},
      {"nlreg(v=Dist,Speed, xp=1)=fn=a*time;", "Error: cannot use type 5 variables"},
  };
  for (const auto& c : cases) {
    const Outcome run = scratch.run(cars + c.command);
    EXPECT_TRUE(run.failed_with(c.message)) << c.command;
  }
  EXPECT_TRUE(scratch.run(cars + cases[2].command).out.contains("can't evaluate function for case 1."));
}

TEST(Nlreg, CollinearAndConstantDataLeaveOutTheErrors) {
  const Outcome run = run_script(cars +
                                 "nlreg(v=Dist,Speed,Twice);\n"
                                 "nlreg(v=Dist,Speed, xp=1,1,1)=fn=a+b*Speed+0*c;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Rank deficiency: 1", "Intercept", "---", "Rank deficiency: 1", "---"}));
  EXPECT_TRUE(run.out.lacks("nan"));
}

TEST(Nlreg, EachCommandStartsFromItsOwnIterationLimit) {
  const Outcome run = run_script(enzyme +
                                 "nlreg(v=Y,X, xp=200,0.1, mxit=1)=fn=a*X/(b+X);\n"
                                 "nlreg(v=Y,X, xp=200,0.1)=fn=a*X/(b+X);");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Max number of iterations: 1", "Convergence not reached",
                             "Problem: exceeded max number of iterations.", "a --- --- ---",
                             "Max number of iterations: 50", "Convergence reached"}));
}

}  // namespace
}  // namespace zub::test
