// Reference values: R 4, quantreg::rq on stackloss with the McKean-Schrader scale, median() for the
// intercept-only model.

#include "support/scratch.h"

namespace zub::test {
namespace {

// Twice is an exact multiple of Air, there to make a data matrix deficient.
const std::string stackloss = "nvar(dfile=stackloss.dat, Air=c1, Water=c2, Acid=c3, Loss=c4, Twice=2*c1);\n";

TEST(L1reg, FitsScaleAndErrorsOfStackloss) {
  const Scratch scratch;
  const Outcome run = scratch.run(stackloss + "l1reg(pres=res, pcov=cov, df=data)=Loss,Air,Water,Acid;");
  ASSERT_TRUE(run.succeeded());
  // The fit passes exactly through as many cases as it has parameters, here 4, so 21 - 4 = 17
  // residuals are not zero. The degrees of freedom come to the same 17.
  EXPECT_TRUE(run.out.shows({"Rank of data matrix: 4", "Sum of absolute deviations 42.0812",
                             "Number of non-zero residuals 17", "Tau 2.7278", "Degrees of freedom: 17",
                             "Intercept -39.6899 10.0051", "Air 0.8319 0.1134", "Water 0.5739 0.3095",
                             "Acid -0.0609 0.1315"}));
  const Rows residuals = scratch.file("res").rows();
  ASSERT_EQ(residuals.size(), 21U);
  // The row ends with the observed loss, the fitted one and the residual: 28 - 20.3652 = 7.6348.
  EXPECT_TRUE(near(residuals[3], {4, 1, 62, 24, 87, 28, 20.3652, 7.6348}, 1e-4));
  EXPECT_EQ(scratch.file("cov").rows().size(), 4U);
  // The data file puts the dependent variable first, then the constant 1 of the intercept, then
  // the regressors in the order of the command.
  EXPECT_TRUE(near(scratch.file("data").rows()[0], {42, 1, 80, 27, 89}));
}

// R: colMeans(stackloss).
TEST(L1reg, DescribesItsDataFile) {
  const Scratch scratch;
  ASSERT_TRUE(scratch.run(stackloss + "l1reg(df=data, dzub=desc, fmt=8.2)=Loss,Air,Water,Acid;").succeeded());
  EXPECT_TRUE(scratch.file("desc").shows({"# data written by l1reg command.", "dfile = data,", "noc = 21,",
                                          "Loss [8.2] = c1,", "INTZ [8.2] = c2 ,", "Acid [8.2] = c5,"}));
  // The description written by the first run is executed as a script by the second, so both need
  // the same scratch directory. The means show that names and columns still belong together after
  // the round trip; INTZ is the intercept column.
  const Outcome run = scratch.run("cf=desc;\n dstat;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Loss 7.0000 42.0000 17.5238", "INTZ 1.0000 1.0000 1.0000",
                             "Air 50.0000 80.0000 60.4286", "Water 17.0000 27.0000 21.0952",
                             "Acid 72.0000 93.0000 86.2857"}));
}

TEST(L1reg, SelectionMedianAndExactFits) {
  const Scratch scratch;
  const Outcome run = scratch.run(stackloss +
                                  "l1reg(sel=gt(Air,60), pres=res)=Loss,Water;\n"
                                  "l1reg=Loss;\n"
                                  "l1reg(sel=gt(case,2)*lt(case,5))=Loss,Air;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Number of selected cases: 9"}));
  // The selection keeps cases 1 to 8 and case 21, yet the file counts 1 to 9: cases are numbered
  // within the selection.
  EXPECT_TRUE(near(scratch.file("res").column(0), {1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The median of the 21 losses is 15.
  EXPECT_TRUE(
      run.out.after("l1reg=Loss").shows({"Model without independent variables", "Intercept 15.0000"}));
  // Cases 3 and 4: losses 37 and 28 at air flows 75 and 62.
  const Text exact = run.out.after("l1reg(sel=gt(case,2)*lt(case,5))");
  // Two cases determine two parameters: the slope is (37 - 28) / (75 - 62) = 0.6923 and the
  // intercept 28 - 0.6923 * 62 = -14.923. With no residual left there is no scale, hence neither
  // Tau nor errors.
  EXPECT_TRUE(exact.shows(
      {"Sum of absolute deviations 0", "Intercept -14.9231 --- --- ---", "Air 0.6923 --- --- ---"}));
  EXPECT_TRUE(exact.lacks("Tau"));
}

TEST(L1reg, RefusesDeficientAndEmptyData) {
  const Scratch scratch;
  // The four refusals are a rank of 2 for 3 parameters, a selection that keeps no case, a model
  // without intercept or regressor, and 1 case for 2 parameters.
  EXPECT_TRUE(scratch.run(stackloss + "l1reg=Loss,Air,Twice;").failed_with("Rank of data matrix  2\n"));
  EXPECT_TRUE(scratch.run(stackloss + "l1reg(sel=lt(Air,0))=Loss,Air;").failed_with("zero cases"));
  EXPECT_TRUE(scratch.run(stackloss + "l1reg(ni=1)=Loss;").failed_with("Error: no model parameters."));
  EXPECT_TRUE(scratch.run(stackloss + "l1reg(sel=eq(case,1))=Loss,Air;").failed_with("less than number"));
}

}  // namespace
}  // namespace zub::test
