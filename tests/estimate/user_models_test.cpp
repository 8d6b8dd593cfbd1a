/*
 * Scripts that define their own function are run through the commands fml, fmin and freg, and the
 * printed report and result files are compared with known values. The script constants read the
 * data, and the helpers append a model to them with the options under test. Tests that need files
 * use a Scratch folder, where a later run can read what an earlier one wrote; the others go
 * through run_script. The cases cover estimates and their errors, constraints, starting values,
 * the protocol, and the messages for input that is refused.
 */
#include <gtest/gtest.h>

#include "support/scratch.h"

namespace zub::test {
namespace {

const std::string births = "nvar(dfile=birthwt.dat, LOW=c1, AGE=c2, WEIGHT=c3, SMOKE=c4);\n";
// WOOL, MEDIUM and HIGH are 0/1 columns, so a case with all three at zero has just b0 in its
// predictor.
const std::string looms = "nvar(dfile=warpbreaks.dat, Y=c1, WOOL=c2, MEDIUM=c3, HIGH=c4);\n";
const std::string reactions = "nvar(dfile=puromycin.dat, X<8>=c1, Y<8>=c2);\n";

// The options go between a fixed format and the closing parenthesis, so the argument is a
// comma-separated list without parentheses around it. The function is the log probability of a 0/1
// outcome: u = 0 gives -log 2 whether LOW is 0 or 1.
std::string logit(const std::string& options) {
  return births + "fml(tfmt=12.6," + options + ")=u=b0+b1*AGE+b2*WEIGHT+b3*SMOKE, fn=LOW*u-log(1+exp(u));\n";
}

// The term lgam(Y+1) is log(Y!). It does not depend on the parameters and so leaves the estimates
// alone, but without it the reported value would not be the full Poisson log likelihood.
std::string poisson(const std::string& options) {
  return looms + "fml(tfmt=12.6," + options + ")=u=b0+b1*WOOL+b2*MEDIUM+b3*HIGH, fn=Y*u-exp(u)-lgam(Y+1);\n";
}

// The references are R's glm and nls, and the score vectors of their fits.

TEST(Fml, FitsALogitModelAndWritesItsResults) {
  const Scratch scratch;
  const Outcome run = scratch.run(logit("mfmt=12.6,ppar=b.out,pcov=v.out,mplog=L,mppar=B,mpcov=V"));
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(
      run.out.contains("Idx  Parameter         Value        Error      Value/E  Signif\n"
                       "--------------------------------------------------------------\n"
                       "  1  b0             1.368225     1.014262     1.348986  0.8227\n"));
  // The starting value can be checked by hand: with all parameters at zero a case contributes -log
  // 2, and 189 cases give -131.0048.
  EXPECT_TRUE(run.out.shows(
      {"2 b1 -0.03899 0.03273", "3 b2 -0.01214 0.00613", "4 b3 0.67076 0.32588",
       "Log likelihood starting values -131.0048", "Log likelihood final estimates -111.4397",
       "Parameter estimates written to b.out", "Covariance matrix written to v.out",
       "Created matrix mplog L 1 1", "Created matrix mppar B 4 1", "Created matrix mpcov V 4 4"}));
  EXPECT_TRUE(near(scratch.file("b.out").column(1), {1.01426, 0.03273, 0.00613, 0.32588}, 1e-5));
  // The last row belongs to b3, and its last element is the square of that parameter's error:
  // 0.32588^2 = 0.1062.
  EXPECT_TRUE(near(scratch.file("v.out").rows().at(3), {-0.05433, -0.00001, 0.00006, 0.10620}, 1e-5));
}

TEST(Fml, EveryAlgorithmFindsTheSameEstimatesAndErrors) {
  for (const std::string algorithm :
       {"mina=1,tols=1e-7", "mina=2,tolv=1e-20,mxit=500", "mina=3", "mina=4", "mina=5,sst=1", "mina=6,crit=3",
        "mina=7", "mina=7,dopt=0", "mina=8,dopt=1", "mina=8,dopt=0,dscal=-0.01"}) {
    const Outcome run = run_script(poisson(algorithm + ",xp=3,0,0,0"));
    EXPECT_TRUE(run.out.shows({"Convergence reached", "1 b0 3.692 0.0454", "4 b3 -0.518 0.0640"}))
        << algorithm;
    // A search that ends at the right values by running out of iterations would pass the check
    // above if its report also contained the other phrase, so the opposite message is excluded
    // too.
    EXPECT_TRUE(run.out.lacks("not reached")) << algorithm;
  }
}

TEST(Fml, GivesOuterProductAndSandwichErrorsAndTheGradientsOfTheCases) {
  // The estimates do not change with ccov=, just the errors. For b0 the default is 0.0454, the
  // outer product gives 0.01777 and the sandwich 0.11658; they would roughly agree if the counts
  // varied no more than a Poisson model allows.
  EXPECT_TRUE(
      run_script(poisson("ccov=1,xp=3")).out.shows({"1 b0 3.69196 0.01777", "4 b3 -0.51849 0.03504"}));
  // A gradient row is the residual Y - exp(u) times 1, WOOL, MEDIUM and HIGH, followed by the
  // variable asked for with v=, hence 4 + 1 columns. In the first case 26 - exp(3.69196) =
  // -14.124, and the three indicators are zero.
  const Outcome run = run_script(poisson("ccov=3,xp=3,mpgrad(v=Y)=G") + "mpr(G);");
  EXPECT_TRUE(run.out.shows({"1 b0 3.69196 0.11658", "4 b3 -0.51849 0.12492", "Created matrix mpgrad G 54 5",
                             "-14.124 0.000 0.000 0.000 26.000", "8.557 8.557 0.000 8.557 28.000"}));
}

TEST(Fml, ContinuesFromItsOwnParameterFile) {
  const Scratch scratch;
  // Stopping at the iteration limit is not a failure: the command succeeds and writes its current
  // values, which is what makes continuing possible.
  const Outcome first = scratch.run(logit("mxit=1,ppar=b.out"));
  EXPECT_TRUE(first.succeeded());
  EXPECT_TRUE(first.out.shows(
      {"Convergence not reached in 1 iterations", "Problem reached max number of iterations"}));

  // The same file is both input and output here, so the starting values must be read before the
  // file is opened for the results.
  const Outcome second = scratch.run(logit("dsv=b.out,ppar=b.out"));
  EXPECT_TRUE(
      second.out.shows({"Reading starting values from b.out", "4 b3 0.57375", "Convergence reached"}));
  EXPECT_TRUE(near(scratch.file("b.out").column(0), {1.36823, -0.03899, -0.01214, 0.67076}, 1e-5));
}

TEST(Fml, AModelThatIsNotIdentifiedFailsAfterATableOfValues) {
  const Scratch scratch;
  // Just the sum of a and b is determined, with its best value at the mean of X, 3. From equal
  // starts the search ends at 1.5 for both, but the Hessian is singular and no errors can be
  // derived from it.
  const Outcome run =
      scratch.run("nvar(noc=5, X=case);\n fml(mina=4,ppar=b.out,pcov=v.out)=r=X-a-b, fn=-r*r;");
  EXPECT_TRUE(run.failed_with("Problem: final hessian (or outer product) not positive definite."));
  EXPECT_TRUE(run.out.contains("  2  b              1.5000 \n"));
  EXPECT_TRUE(run.out.lacks("final estimates"));
  // The parameter file is written in spite of the failure, with one column because there are no
  // errors.
  EXPECT_TRUE(near(scratch.file("b.out").rows(), {{1.5}, {1.5}}));
}

TEST(Fml, MeetsLinearConstraints) {
  // In con= the parameters are b1, b2 and so on by position, whatever the model calls them. Here
  // b3 and b4 are the third and fourth parameters, which the model names b2 and b3, and these come
  // out equal.
  EXPECT_TRUE(run_script(poisson("con=b3-b4=0,xp=3"))
                  .out.shows({"3 b2 -0.41505 0.05180", "4 b3 -0.41505 0.05180",
                              "Log likelihood final estimates -246.7110"}));
  // Position 2 is the model's b1, fixed at -0.25 and therefore listed without an error. The other
  // constraint ties the model's b3 to its b2: 2*(-0.31025) + 0.1 = -0.5205.
  const Outcome run = run_script(poisson("con=b2=-0.25,con=b4-2*b3=0.1,mxit=50"));
  EXPECT_TRUE(run.out.shows(
      {"Rank of constraints 2", "1 b0 3.70851 0.03665", "3 b2 -0.31025 0.03170", "4 b3 -0.52050 0.06341"}));
  EXPECT_TRUE(run.out.contains("-0.250000          ---          ---     ---\n"));
}

// A parameter named twice adds its coefficients: 2 x = 1.
TEST(Fmin, AddsTheCoefficientsOfAParameterNamedTwiceInAConstraint) {
  // The free minimum would be at x = 3, so the value 0.5 shows that the constraint was applied
  // with coefficient 2.
  EXPECT_TRUE(run_script("fmin(con=b1+b1=1)=fn=(x-3)*(x-3)+y*y;").out.shows({"1 x 0.5000", "2 y 0.0000"}));
}

TEST(Freg, ScalesTheErrorsByTheResidualVariance) {
  const Scratch scratch;
  // This text continues an option list that is still open and closes it itself, so the caller must
  // supply the command name, the opening parenthesis and any options before it, ending in a comma.
  const std::string curve = "tfmt=14.6,xp=200,0.05)=r=Y-a*X/(k+X), fn=r*r;\n";
  const Outcome run = scratch.run(reactions + "freg(pres=r.out,v=Y," + curve + "freg(ccov=1," + curve);
  // The residual variance is the sum of squares over cases less parameters: 1195.4488/(12 - 2) =
  // 119.54. Errors taken from the unscaled Hessian would lack this factor.
  EXPECT_TRUE(
      run.out.shows({"1 a 212.68374 7.16067", "2 k 0.06412 0.00871", "Function final estimates 1195.4488",
                     "1 a 212.68374 10.74939", "2 k 0.06412 0.00949"}));
  const Rows cases = scratch.file("r.out").rows();
  ASSERT_EQ(cases.size(), 12u);
  // The row holds the case number, the value of fn and the variable from v=. Since fn is r*r,
  // 646.89 is the squared residual, about 25.43^2, and not the residual.
  EXPECT_TRUE(near(cases.front(), {1, 646.89, 76}, 1e-4));
}

// When two results ask for the same matrix name, the one created later survives and the report
// says which. The order in the command does not decide this: mpgrad is written first in both of
// the first two cases, but loses to mppar and wins over mplog. The shapes follow from 12 cases and
// 2 parameters, with one more column for v=. X cannot be created because it is already a variable.
TEST(Freg, ReportsEachResultMatrixAsItFaredInTheCommand) {
  const std::pair<std::string, std::string> cases[] = {
      {"mpgrad=G,mppar=G",
       "Created matrix (mppar ): G [2,1]\nCreated matrix (mpgrad): G [12,2], replaced by mppar\n"},
      {"mpgrad(v=X)=G,mplog=G",
       "Created matrix (mplog ): G [1,1], replaced by mpgrad\nCreated matrix (mpgrad): G [12,3] mpgrad(X)\n"},
      {"mppar=G,mpgrad=H", "Created matrix (mppar ): G [2,1]\nCreated matrix (mpgrad): H [12,2]\n"},
      {"mpres=R", "Matrix (mpres ) not available in this command: R\n"},
      {"mppar=X", "Could not create matrix (mppar ): X\n"},
  };
  for (const auto& [requests, report] : cases) {
    const Outcome run = run_script(reactions + "freg(xp=200,0.05," + requests + ")=r=Y-a*X/(k+X), fn=r*r;");
    EXPECT_TRUE(run.out.contains(report)) << requests;
  }
}

TEST(Fmin, ReportsEstimatesWithoutErrorsWhenTheFunctionHasNoDerivatives) {
  // The function is the absolute distance |X - m|, whose sum is smallest at the median. For 1, 4,
  // 9, 16, 25 that is m = 9, with the sum 8 + 5 + 0 + 7 + 16 = 36. The direct search needs no
  // derivatives, so the failed evaluation costs the errors but not the estimate.
  const Outcome run = run_script("nvar(noc=5, X=case*case);\n fmin(mina=1)=fn=max(X-m,m-X);");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows(
      {"Error in function evaluation", "Convergence reached", "Function final estimates 36.0000"}));
  EXPECT_TRUE(run.out.contains("  1  m              9.0000 \n"));
}

// A linear function falls without end: the direct search stops at its cap of pattern moves at the first step
// length, which is no iteration limit (mxit= is 100).
TEST(Fmin, SaysThatTheFunctionKeptFallingWhereTheDirectSearchGivesUp) {
  const Outcome minimum = run_script("fmin(mina=1)=fn=b1;");
  const std::string cap =
      "Problem: reached max number of pattern moves (100000) at one step length, not of "
      "iterations: the ";
  EXPECT_TRUE(minimum.out.shows({"Convergence not reached in 1 iterations", cap + "function kept falling."}));
  // The same function is maximized by fml, so it runs away in the other direction and the wording
  // changes from falling to rising.
  const Outcome likelihood = run_script("fml(mina=1)=fn=b1;");
  EXPECT_TRUE(likelihood.out.contains(cap + "log likelihood kept rising."));
}

TEST(Fmin, WithoutIterationsReportsTheStartOfAllParameters) {
  // The constraint shows that a coefficient may stand directly before its parameter, as in 2b2.
  // The start x = y = 1 already meets it, 1 + 1 + 2 = 4, and the function there is 1 + 3 = 4. One
  // function evaluation and no derivatives are needed for this report.
  const Outcome run = run_script("fmin(mxit=0,con=b1+b1+2b2=4)=fn=x*x+3*y*y;");
  EXPECT_TRUE(run.out.shows({"Con 1 b1 1 b1 2 b2 4", "Convergence not reached in 0 iterations",
                             "Number of function evaluations 1 0 0", "1 x 1.0000", "2 y 1.0000",
                             "Function starting values 4.0000"}));
  EXPECT_TRUE(run.out.lacks("Last absolute change"));
}

TEST(Fmin, TakesStartValuesFromAFileWithComments) {
  const Scratch scratch;
  // A line supplies one starting value, so the 0.1 is not used. The missing value for y counts as
  // 0, which makes the sum 2.5.
  scratch.write("start", "# a comment\n\n 2.5 0.1\n");
  EXPECT_TRUE(scratch.run("fmin(dsv=start,mxit=0)=fn=x+y;")
                  .out.shows({"Warning found 1 would need 2 starting values", "Minimum of function 2.5"}));
  // The line number in the message counts comment lines as well, so it matches what an editor
  // shows.
  scratch.write("start", "1\n# a comment\nword\n");
  EXPECT_TRUE(scratch.run("fmin(dsv=start)=fn=x+y;").failed_with("Error: can't read line 3 of start.\n"));
}

TEST(Fmin, TheProtocolGrowsWithItsLevel) {
  const Scratch scratch;
  // The text starts with the file name for prot= and closes the option list, so a level can be put
  // between "prot" and it. The constraint means x + y = 1, which puts the minimum at 0.5, 0.5, 1
  // with the value 0.5.
  const std::string rest = "=log,pfmt=6.2,con=-b1-b2=-1)=fn=x*x+y*y+(z-1)*(z-1);";
  EXPECT_TRUE(scratch.run("fmin(prot" + rest).out.contains("Con: -1 * b1 - 1 * b2 = -1\n"));
  const Text summary = scratch.file("log");
  // Three parameters under one constraint leave two free directions, the columns of the matrix.
  // The first moves x and y in opposite ways and the second moves z.
  EXPECT_TRUE(summary.contains(
      "Projection matrix.\n  -1 0\n  1 0\n  0 1\nFunction minimization with algorithm 5.\n"));
  EXPECT_TRUE(summary.contains("Parameter vector\n  0.50   0.50   1.00 \n\nEnd of algorithm.\n"));
  EXPECT_TRUE(summary.lacks("ITER"));

  EXPECT_TRUE(scratch.run("fmin(prot1" + rest).succeeded());
  // This Hessian is in the free directions: x and y each add 2 along the first, giving 4, and z
  // gives 2 along the second.
  EXPECT_TRUE(scratch.file("log").contains("Hessian\n  4.00 \n  0.00   2.00 \nSearch vector\n"));
  EXPECT_TRUE(scratch.file("log").lacks("Function evaluation"));

  EXPECT_TRUE(scratch.run("fmin(prot2" + rest).succeeded());
  EXPECT_TRUE(
      scratch.file("log").contains("Function evaluation 2 (2,2). Func 1 Grad 1 Sec 1\nFunction\n  0.50 \n"));
}

TEST(Fmin, RefusesWhatItCannotDo) {
  // Two pairs of constraints differ in one number: b1-b2=0 with b2-b1=1 is a contradiction, while
  // b2-b1=0 merely repeats the first. Both leave fewer independent constraints than were given,
  // but get different messages. The last case overflows to infinity, and infinity minus infinity
  // is not a number.
  const std::pair<std::string, std::string> cases[] = {
      {"fmin=fn=3+4", "Error: function should contain at least one argument."},
      {"fmin=fn=x*x,con=x-1", "Syntax error in function definition."},
      {"fml=fn=a*tf", "Error: cannot use type 5 variables (type 3 operators)."},
      {"fmin(con=b1=0)=fn=x*x", "Error: number of constraints should be less than number of parameters."},
      {"fmin(con=b3=0)=fn=x*y", "Error: con=b3=0\nError in parameter index."},
      {"fmin(con=b1=b2)=fn=x*y", "Error: con=b1=b2\n"},
      {"fmin(con=b1-b2=0,con=b2-b1=1)=fn=x*y*z", "Error: should be equal to number of constraints."},
      {"fmin(con=b1-b2=0,con=b2-b1=0)=fn=x*y*z", "Error: only 1 linear independent constraint(s)."},
      {"fmin(dsv=absent)=fn=x*x", "Error: can't open absent"},
      {"fmin(xp=-1)=fn=x-log(x)",
       "Current function arguments: -1\n\nError in function evaluation.\nCannot continue."},
      {"fmin(xp=1e20)=fn=x*x", "Numerical overflow."},
      {"fmin(mina=1,xp=1e200)=fn=x*x-x*x", "Error in function evaluation."},
  };
  for (const auto& [command, message] : cases)
    EXPECT_TRUE(run_script(command + ";").failed_with(message)) << command;
}

TEST(UserModels, OnAFullDeviceDoNotSayThatTheyWroteTheirFiles) {
  const std::string scripts[] = {
      reactions + "freg(pres=/dev/full,v=Y,xp=200,0.05)=r=Y-a*X/(k+X), fn=r*r;",
      births + "fml(pres=/dev/full)=u=b0+b1*AGE, fn=LOW*u-log(1+exp(u));",
      births + "fml(ppar=/dev/full)=u=b0+b1*AGE, fn=LOW*u-log(1+exp(u));",
      births + "fml(pcov=/dev/full)=u=b0+b1*AGE, fn=LOW*u-log(1+exp(u));",
  };
  // The options pres=, ppar= and pcov= get separate scripts because the first failed write would
  // end a command that had them all.
  for (const std::string& script : scripts) {
    const Outcome run = run_script(script);
    EXPECT_TRUE(run.failed_on_full_device()) << script;
  }
}

}  // namespace
}  // namespace zub::test
