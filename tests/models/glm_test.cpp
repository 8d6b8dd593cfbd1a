// Reference values: R 4 glm on MASS::menarche and warpbreaks; summary(..., dispersion = 1) for the families
// whose scale is fixed at 1.

#include "support/scratch.h"

namespace zub::test {
namespace {

// Two is 2 in every row: it serves as a case weight and as a regressor collinear with the
// intercept. Neg supplies counts below zero for the refusals.
const std::string menarche =
    "nvar(dfile=menarche.dat, Age<8>=c1, Total=c2, Reached=c3, Two=2+0*c1, Neg=0-c2);\n";
// Wool A and low tension have no indicator, so the intercept stands for that combination.
const std::string looms = "nvar(dfile=warpbreaks.dat, Breaks=c1, WoolB=c2, Medium=c3, High=c4);\n";

// The third fit spells out the logit as a formula for mu. It must reach the same deviance and
// coefficients as the built-in link, which checks the user-defined path against the first fit. The
// 25 age groups less 2 parameters leave 23 degrees of freedom.
TEST(Glm, BinomialCountsWithBuiltInAndUserLinks) {
  const Scratch scratch;
  const Outcome run = scratch.run(menarche +
                                  "glm(v=Reached,Age, d=2, yw=Total, pcov=cov, pres=est, dzub=est.cf);\n"
                                  "glm(v=Reached,Age, d=2, yw=Total, link=5);\n"
                                  "glm(v=Reached,Age, d=2, yw=Total, xy=0,1) = fn=log(mu/(1-mu));");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Link function: logit", "Degrees of freedom: 23", "Deviance 26.7035",
                             "Intercept -21.2264 0.7707", "Age 1.6320 0.0590"}));
  EXPECT_TRUE(run.out.shows(
      {"Link function: probit", "Deviance 22.8874", "Intercept -11.8189 0.3870", "Age 0.9078 0.0296"}));
  EXPECT_TRUE(run.out.shows({"Link function: user-defined", "Domain of link function: (0,1)",
                             "Deviance 26.7035", "Intercept -21.2264 0.7707"}));
  // The covariance file has one row for each of the two parameters.
  EXPECT_EQ(scratch.file("cov").rows().size(), 2U);
  const Rows estimates = scratch.file("est").rows();
  ASSERT_EQ(estimates.size(), 25U);
  EXPECT_EQ(estimates[0].size(), 8U);  // case, y, m, eta, 1, age, weight, iteration weight
  // The description file must number the columns as the estimates are laid out: Eta is the fourth
  // value of a row, hence c4.
  EXPECT_TRUE(scratch.file("est.cf").contains("Eta     [10.4] = c4 ,\n"));
}

// R: glm(cbind(Reached, Total - Reached) ~ Age, binomial("cloglog")). At the estimates the oldest group
// has a probability that rounds to 1; it carries no weight, as in the limit, instead of ending the fit.
TEST(Glm, ProbabilitiesThatRoundToOne) {
  // At an age of 17.58 the index is -12.9851 + 0.9530 * 17.58 = 3.77, and 1 - exp(-exp(3.77))
  // differs from 1 by about 1e-19, less than a double can hold next to 1. The usual working weight
  // would then divide by zero.
  const Outcome run = run_script(menarche + "glm(v=Reached,Age, d=2, yw=Total, link=6);");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(
      run.out.shows({"Link function: complementary log-log",
                     "Warning: cases fitted with a probability of numerically 0 or 1, without weight: 1",
                     "Deviance 118.8208", "Intercept -12.9851 0.4263", "Age 0.9530 0.0313"}));
}

TEST(Glm, NormalPoissonGammaAndInverseGaussian) {
  const Scratch scratch;
  // Without d= the distribution is normal. The last two fits ask for six decimals, because a
  // coefficient such as 0.000573 would keep a single digit at four.
  const Outcome run = scratch.run(looms +
                                  "glm(v=Breaks,WoolB,Medium,High);\n"
                                  "glm(v=Breaks,WoolB,Medium,High, d=3);\n"
                                  "glm(v=Breaks,WoolB,Medium,High, d=3, link=7);\n"
                                  "glm(v=Breaks,WoolB,Medium,High, d=4, tfmt=12.6);\n"
                                  "glm(v=Breaks,WoolB,Medium,High, d=5, tfmt=12.6);");
  ASSERT_TRUE(run.succeeded());
  // The intercepts of the five fits look unrelated but describe similar means for wool A at low
  // tension: 39.28 directly, exp(3.6920) = 40.1, 6.2620 squared = 39.2, 1 / 0.024403 = 41.0 and 1
  // / sqrt(0.000573) = 41.8.
  EXPECT_TRUE(run.out.shows(
      {"Distribution: normal", "Deviance 6747.8889", "Intercept 39.2778 3.1618", "High -14.7222 3.8724"}));
  EXPECT_TRUE(run.out.shows({"Distribution: Poisson", "Link function: log", "Deviance 210.3919",
                             "Intercept 3.6920 0.0454", "High -0.5185 0.0640"}));
  EXPECT_TRUE(run.out.shows({"Link function: square root", "Deviance 212.6821", "Pearson statistic 215.8063",
                             "Intercept 6.2620 0.1361", "Medium -0.8545 0.1667"}));
  EXPECT_TRUE(
      run.out.shows({"Distribution: gamma", "Link function: reciprocal", "Deviance 7.3340",
                     "Pearson statistic 7.1820", "Intercept 0.024403 0.007373", "High 0.018496 0.012617"}));
  EXPECT_TRUE(run.out.shows({"Distribution: inverse Gaussian", "Link function: quadratic inverse",
                             "Deviance 0.2857", "Intercept 0.000573 0.002324", "High 0.001343 0.005118"}));
}

TEST(Glm, CaseWeightsCountLikeRepeatedCases) {
  const Scratch scratch;
  // cwt is a command of its own and holds for the fits after it, so the first glm runs unweighted
  // and the second with weight 2.
  const Outcome run = scratch.run(menarche +
                                  "glm(v=Reached,Age, d=2, yw=Total);\n cwt=Two;\n"
                                  "glm(v=Reached,Age, d=2, yw=Total);");
  ASSERT_TRUE(run.succeeded());
  // Doubling each case doubles the deviance, 2 * 26.7035, and divides the error by the square root
  // of 2: 0.7707 / 1.4142 = 0.5450. The coefficients stay. Looking past cwt=Two keeps the output
  // of the first fit from matching.
  EXPECT_TRUE(run.out.after("cwt=Two").shows(
      {"Using weights defined by: Two", "Deviance 53.4069", "Intercept -21.2264 0.5450"}));
}

// R: glm(mpg ~ wt + hp, mtcars, weights = ifelse(cyl == 8, 0, wt)) and glm(breaks ~ wool + tension,
// poisson, warpbreaks, weights = w) with w 0 in every third case and else 1, or 2 for wool B; the
// significance is 2 pt(|z|, df.residual) - 1. Cases of weight 0 take no degree of freedom.
TEST(Glm, CasesOfWeightZeroTakeNoDegreesOfFreedom) {
  // Both data sets define a variable W, so clear stands between them. The second W is 0 where the
  // case number is divisible by 3, else 1 for wool A and 2 for wool B.
  const Outcome run = run_script(
      "nvar(dfile=mtcars.dat, Mpg<8>=c1, Wt<8>=c2, Hp=c3, W<8>=ne(c4,8)*c2);\n cwt=W;\n glm(v=Mpg,Wt,Hp);\n"
      "clear;\n" +
      looms + "nvar(W=ne(case%3,0)*(1+WoolB));\n cwt=W;\n glm(v=Breaks,WoolB,Medium,High, d=3);");
  ASSERT_TRUE(run.succeeded());
  // The 18 cars with a positive weight less 3 parameters leave 15. The deviance-based factor is
  // 180.0657 / 15 = 12.0044, whereas the ML-based one divides by the sum of the weights, about
  // 46.96, and gives 3.8342.
  EXPECT_TRUE(
      run.out.shows({"Degrees of freedom 15", "Deviance 180.0657", "ML-based scaling factor 3.8342",
                     "Deviance-based scaling factor 12.0044", "Intercept 43.3135 2.5989 16.6660 1.0000",
                     "Wt -4.8956 0.9456 -5.1774 0.9999", "Hp -0.0673 0.0200 -3.3655 0.9958"}));
  // Of 54 cases 18 have weight 0; the other 36 less 4 parameters leave 32.
  EXPECT_TRUE(run.out.after("d=3").shows({"Degrees of freedom 32", "Deviance 192.3556",
                                          "Intercept 3.4552 0.0566 61.0503 1.0000",
                                          "WoolB -0.1170 0.0565 -2.0704 0.9534",
                                          "Medium -0.0565 0.0624 -0.9048 0.6277", "High -0.4640 0.0700"}));
}

TEST(Glm, ConstraintsAndOptions) {
  const Scratch scratch;
  const Outcome run = scratch.run(looms +
                                  "glm(v=Breaks,WoolB,Medium,High, d=3, lsicon=b1=0, pcov=cov, pres=est);\n"
                                  "glm(v=Breaks,WoolB, d=1, yw=High);\n"
                                  "glm(v=Breaks,WoolB, d=3, link=9);\n"
                                  "glm(v=Breaks,WoolB, d=7, prot=prot);");
  ASSERT_TRUE(run.succeeded());
  // lsicon=b1=0 means b1 >= 0. The free estimate for wool B is negative, so the constraint binds:
  // the coefficient sits at 0 and has no error, ratio or significance.
  EXPECT_TRUE(run.out.shows({"Inequality constraints: 1", "WoolB 0.0000 --- --- ---"}));
  // With a binding inequality there is no covariance matrix to write. The file may be missing or
  // empty, but it must not hold numbers.
  EXPECT_FALSE(scratch.exists("cov") && !scratch.file("cov").str().empty());
  EXPECT_EQ(scratch.file("est").rows().size(), 54U);
  // Options that do not fit the model are not errors here: yw= is ignored with a message for the
  // normal distribution, link=9 falls back to the canonical link and d=7 to the normal
  // distribution.
  EXPECT_TRUE(run.out.contains("Variable used to define proportions: High (will be ignored)\n"));
  EXPECT_TRUE(run.out.after("link=9").shows({"Distribution: Poisson", "Link function: log"}));
  EXPECT_TRUE(run.out.after("d=7").shows({"Distribution: normal", "Protocol will be written to: prot"}));
  EXPECT_TRUE(
      scratch.file("prot").shows({"Generalized linear model", "Iteration 0", "Scaled parameter change"}));
}

TEST(Glm, RefusesWhatItCannotFit) {
  struct Case {
    std::string command;
    std::string message;
  };
  // The first group has 376 girls of whom 0 have reached menarche, so swapping the two counts puts
  // y above its count in case 1; without yw= the count is 1. Two repeats the intercept, which
  // leaves rank 2 for 3 parameters, and ni=1 drops the intercept, so that a model without
  // regressors is left with nothing to estimate.
  const Case cases[] = {
      {"glm(v=Total,Age, d=2, yw=Reached);", "Error in case 1: y = 376, count = 0"},
      {"glm(v=Total,Age, d=2);", "Error in case 1: y = 376, count = 1"},
      {"glm(v=Neg,Age, d=3);", "Error in case 1: y = -376, count = 1"},
      {"glm(v=Neg,Age, d=4);", "Error in case 1: y = -376, count = 1"},
      {"glm(v=Reached,Age, d=2, yw=Total, mxit=1);", "Convergence not reached."},
      {"glm(v=Reached,Age, d=2, yw=Total, xy=1,0) = fn=log(mu/(1-mu));",
       "Error in definition of range for mue."},
      {"glm(v=Reached,Age, d=2, yw=Total) = fn=log(mu/(1-mu))+a;", "exactly one argument"},
      {"glm(v=Reached,Age, d=2, yw=Total) = fn=log(mu/(1-mu))+Age;",
       "must not refer to data matrix variables"},
      {"glm(v=Reached,Age,Two, d=2, yw=Total);", "Error: rank of least squares data matrix: 2"},
      {"glm(v=Reached, ni=1);", "Error: no model parameters."},
      {"glm(d=2);", "Error: no variables."},
      {"glm(v=Reached,Age, nw=2);", "requires cross-section data"},
      {"glm(v=Reached,Age, d=4, lsecon=b9=0);", "Error in parameter index."},
      {"glm(d=2) = Reached,Age;",
       "Syntax error: Reached,Age\nglm takes its variables as v=, such as glm(v=Reached,Age); after '=' it "
       "takes a link function.\n---"},
  };
  const Scratch scratch;
  for (const Case& c : cases)
    EXPECT_TRUE(scratch.run(menarche + c.command).failed_with(c.message)) << c.command;
}

TEST(Glm, SeparatedAndConstantData) {
  // Y is 0 up to case 10 and 1 from case 11 on, so X separates the two outcomes completely. C is 3
  // in every case.
  const std::string data = "nvar(noc=20, X=case, Y=gt(case,10), C=3);\n";
  // The coefficients grow without bound; the cases reach a probability of 0 or 1 one after another.
  EXPECT_TRUE(run_script(data + "glm(v=Y,X, d=2);").failed_with("Exceeded maximum number of iterations."));
  // A constant count is fitted exactly: there is no residual variance and hence no error.
  const Outcome constant = run_script(data + "glm(v=C,X, d=3);");
  EXPECT_TRUE(constant.succeeded());
  // The intercept is ln 3 = 1.0986 under the log link, with a slope of 0 for X.
  EXPECT_TRUE(constant.out.shows({"Deviance 0.0000", "Intercept 1.0986 --- --- ---"}));
}

TEST(Glm, EachCommandStartsFromItsOwnIterationLimit) {
  // ierr lets the script go on after the first glm has failed at its limit of one iteration. The
  // second must show the default of 20 again, not the 1 left from before.
  const Outcome run = run_script(menarche +
                                 "ierr;\n glm(v=Reached,Age, d=2, yw=Total, mxit=1);\n"
                                 "glm(v=Reached,Age, d=2, yw=Total);");
  EXPECT_TRUE(run.out.after("mxit=1").shows({"Maximum number of iterations: 20", "Deviance 26.7035"}));
}

}  // namespace
}  // namespace zub::test
