// Reference values: R 4 (lm, hatvalues, rstandard, summary) on mtcars and cars; White's HC0 formula;
// constrained fits from lm with the constraints substituted.

#include "support/scratch.h"

namespace zub::test {
namespace {

// Four, Six and Eight add up to 1 for every car, so together with the intercept they are collinear
// unless dgrp constrains them.
const std::string mtcars =
    "nvar(dfile=mtcars.dat, Mpg<8>=c1, Wt<8>=c2, Hp=c3, Four=eq(c4,4), Six=eq(c4,6), Eight=eq(c4,8));\n";
// W varies inversely with the squared speed; Z gives every case the weight 0.
const std::string cars = "nvar(dfile=cars.dat, Speed=c1, Dist=c2, W<8>=1/(c1*c1), Z=0*c1);\n";

TEST(Lsreg, ReportsReplacedAndUnavailableResultMatrices) {
  // Two options name the same matrix C. The parameters [2,1] are stored first and the covariance
  // [2,2] then takes their place, which has to be reported, as does a gradient that least squares
  // does not provide.
  const Outcome run = run_script(cars + "lsreg(mpgrad=G, mpcov=C, mppar=C)=Dist,Speed;");
  EXPECT_TRUE(
      run.out.contains("Created matrix (mppar ): C [2,1], replaced by mpcov\nCreated matrix (mpcov ): C "
                       "[2,2]\nMatrix (mpgrad) not available in this command: G\n"));
}

TEST(Lsreg, FitStatisticsTableResidualsAndCovariance) {
  const Scratch scratch;
  // The second command differs by s=1 alone: the coefficients must stay the same while White's
  // formula changes the errors, for the intercept from 1.5988 to 1.9389.
  const Outcome run =
      scratch.run(mtcars + "lsreg(pres=res, pcov=cov, ppar=par)=Mpg,Wt,Hp;\n lsreg(s=1)=Mpg,Wt,Hp;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(
      run.out.shows({"Degrees of freedom 29", "Sum of squared residuals 195.048",
                     "Squared multiple correlation 0.826785", "Adjusted 0.814840", "F-statistic 69.2112"}));
  // This table is compared character by character, which also pins down the column widths and the
  // 61 dashes of the rule.
  EXPECT_TRUE(run.out.contains("Idx  Wave  Variable       Coeff      Error    Coeff/E  Signif\n" +
                               std::string(61, '-') +
                               "\n  1     -  Intercept    37.2273     1.5988    23.2847  1.0000\n"
                               "  2     1  Wt           -3.8778     0.6327    -6.1287  1.0000\n"
                               "  3     1  Hp           -0.0318     0.0090    -3.5187  0.9985\n"));
  EXPECT_TRUE(run.out.shows(
      {"White's covariance", "Intercept 37.2273 1.9389", "Wt -3.8778 0.6199", "Hp -0.0318 0.0066"}));
  const Rows residuals = scratch.file("res").rows();
  ASSERT_EQ(residuals.size(), 32U);
  // After the regressors come the observed value, the fit, the residual, the leverage, the
  // standard error of the residual and the standardized residual. For case 17: 14.7 - 9.1925 =
  // 5.5075; 2.5934 * sqrt(1 - 0.1865) = 2.3391; 5.5075 / 2.3391 = 2.3545.
  EXPECT_TRUE(near(residuals[16], {17, 1, 5.345, 230, 14.7, 9.1925, 5.5075, 0.1865, 2.3391, 2.3545}, 1e-4));
  EXPECT_TRUE(near(scratch.file("cov").rows(),
                   {{2.5561, -0.7359, 0.0001}, {-0.7359, 0.4004, -0.0038}, {0.0001, -0.0038, 0.0001}}, 1e-4));
  EXPECT_TRUE(
      near(scratch.file("par").rows(), {{37.2273, 1.5988}, {-3.8778, 0.6327}, {-0.0318, 0.0090}}, 1e-4));
}

// R: lm(dist ~ speed, cars, weights = 1/speed^2); weights of 0 leave the fit alone but count as cases.
TEST(Lsreg, WeightsEnterTotalSquaresAndLeverages) {
  const Scratch scratch;
  const Outcome run = scratch.run(cars + "lsreg(w=W, pres=res)=Dist,Speed;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Squared multiple correlation 0.738091", "Adjusted 0.732635",
                             "F-statistic 135.27", "Intercept -9.5676 3.2842", "Speed 3.3706 0.2898"}));
  // A weighted fit appends the weight to the row, 1 / 4^2 = 0.0625 for a speed of 4.
  EXPECT_TRUE(near(scratch.file("res").rows()[0],
                   {1, 1, 4, 2, 3.915, -1.915, 0.3457, 3.2185, -0.5950, 0.0625}, 1e-4));
  const Outcome zero = scratch.run(cars + "lsreg(w=Z, pres=res)=Dist,Speed;");
  EXPECT_TRUE(zero.succeeded());
  EXPECT_TRUE(zero.out.shows({"Warning: data matrix is rank deficient", "Intercept 0.0000 --- ---"}));
  // With no weight at all there is no leverage, and -1 marks it as unavailable for all 50 cases.
  EXPECT_TRUE(near(scratch.file("res").column(6), Numbers(50, -1)));
}

// R: lm(mpg ~ wt + hp, mtcars, weights = ifelse(cyl == 8, 0, wt)), with summary, hatvalues and rstandard.
// The 14 cars of eight cylinders have weight 0: they leave 18 cases and 15 degrees of freedom.
TEST(Lsreg, CasesOfWeightZeroTakeNoDegreesOfFreedom) {
  const Scratch scratch;
  const Outcome run = scratch.run(
      "nvar(dfile=mtcars.dat, Mpg<8>=c1, Wt<8>=c2, Hp=c3, W<8>=ne(c4,8)*c2);\n lsreg(w=W, "
      "pres=res)=Mpg,Wt,Hp;");
  ASSERT_TRUE(run.succeeded());
  // The variance divides by the reduced count: 180.066 / 15 = 12.0044. Counting all 32 cars would
  // divide by 29.
  EXPECT_TRUE(run.out.shows({"Degrees of freedom 15", "Sum of squared residuals 180.066",
                             "Variance of residuals 12.0044", "Squared multiple correlation 0.809253",
                             "Adjusted 0.78382", "F-statistic 31.8191", "Level of significance 0.999996"}));
  EXPECT_TRUE(run.out.shows({"Intercept 43.3135 2.5989 16.6660 1.0000", "Wt -4.8956 0.9456 -5.1774 0.9999",
                             "Hp -0.0673 0.0200 -3.3655 0.9958"}));
  // The weight enters the standard error of the residual: sqrt(12.0044 / 2.62) * sqrt(1 - 0.0705)
  // = 2.0637.
  EXPECT_TRUE(near(scratch.file("res").rows()[0],
                   {1, 1, 2.62, 110, 21, 23.0883, -2.0883, 0.0705, 2.0637, -1.0119, 2.62}, 1e-4));
}

TEST(Lsreg, EqualitiesInequalitiesAndDummyGroups) {
  const Scratch scratch;
  // b0 is the intercept, so b1 and b2 belong to Wt and Hp. The inequality b2 >= -0.02 excludes the
  // free estimate of -0.0318 and therefore binds.
  const Outcome run = scratch.run(mtcars +
                                  "lsreg(lsecon=b1-100*b2=-1)=Mpg,Wt,Hp;\n"
                                  "lsreg(lsicon=b2=-0.02, pres=res)=Mpg,Wt,Hp;\n"
                                  "lsreg(dgrp=[Four,Six,Eight])=Mpg,Wt,Four,Six,Eight;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.contains("LSECon: 1 b1 -100 b2 = -1 \n"));
  // The equality saves a parameter, which raises the degrees of freedom from 29 to 30. Wt and Hp
  // obey it up to rounding: -3.9960 + 100 * 0.0300 = -1.
  EXPECT_TRUE(run.out.shows({"Degrees of freedom 30", "Sum of squared residuals 195.354",
                             "Intercept 37.3415 1.4824", "Wt -3.9960 0.3015", "Hp -0.0300 0.0030"}));
  EXPECT_TRUE(run.out.shows(
      {"Covariance matrix not calculated", "Sum of squared residuals 206.481", "Wt -4.4213 --- --- ---"}));
  // Without a covariance matrix the residual file is still written, with -1 for what needs it.
  EXPECT_TRUE(near(scratch.file("res").column(7), Numbers(32, -1)));
  // The effects of a dummy group add up to zero when weighted by the shares of the categories,
  // here 11/32, 7/32 and 14/32. They are deviations from a common level, so all three can stand
  // beside the intercept; one of them is not free, which leaves 32 - 4 = 28.
  EXPECT_TRUE(run.out.shows({"Four 11 0.3438", "Six 7 0.2188", "Degrees of freedom 28",
                             "Intercept 30.4039 2.4672", "Four 3.5869 0.9398", "Eight -2.4839 0.7812"}));
}

TEST(Lsreg, RefusesWhatItCannotFit) {
  struct Case {
    std::string command;
    std::string message;
  };
  // A dummy group needs members that are regressors and take the values of an indicator: Six is
  // missing from the first model, and Wt is continuous. Case weights are refused together with
  // dummy groups and with s=1.
  const Case cases[] = {
      {"lsreg(lsecon=b9=0)=Mpg,Wt,Hp;", "Error in parameter index."},
      {"lsreg(lsecon=b1+c2=0)=Mpg,Wt,Hp;", "Syntax error."},
      {"lsreg(lsicon=b1=)=Mpg,Wt,Hp;", "Syntax error."},
      {"lsreg(nw=2)=Mpg,Wt,Hp;", "requires cross-section data"},
      {"lsreg(ni=1)=Mpg;", "Error: no model parameters."},
      {"lsreg(dgrp=[Four,Six])=Mpg,Wt,Four;", "not a regressor variable"},
      {"lsreg(dgrp=[Wt,Hp])=Mpg,Wt,Hp;", "isn't a dummy variable"},
      {"lsreg(dgrp=[Four,Six], w=Hp)=Mpg,Four,Six;", "not compatible with case weights"},
      {"lsreg(s=1, w=Hp)=Mpg,Wt;", "s=1 option not compatible"},
  };
  const Scratch scratch;
  for (const Case& c : cases)
    EXPECT_TRUE(scratch.run(mtcars + c.command).failed_with(c.message)) << c.command;
}

TEST(Lsreg, CollinearAndExactData) {
  const Scratch scratch;
  // Y is exactly 2 X + 1 and X2 is exactly 2 X, so the first model has rank 2 for 3 parameters and
  // the second leaves no residual.
  scratch.write("exact.dat", "1 3 2\n2 5 4\n3 7 6\n4 9 8\n");
  const Outcome run =
      scratch.run("nvar(dfile=exact.dat, X=c1, Y=c2, X2=c3);\n lsreg=Y,X,X2;\n lsreg(pres=res)=Y,X;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(
      run.out.shows({"Rank of least squares data matrix 2", "Warning: data matrix is rank deficient"}));
  EXPECT_TRUE(run.out.after("lsreg(pres=res)")
                  .shows({"Sum of squared residuals 0", "Intercept 1.0000 --- ---", "X 2.0000 --- ---"}));
  // Residuals that are zero up to rounding must not be turned into a variance, so the statistics
  // are left out altogether.
  EXPECT_TRUE(run.out.after("lsreg(pres=res)").lacks("Degrees of freedom"));
}

}  // namespace
}  // namespace zub::test
