// spmod and etest, on matrices whose eigenvalues are known in closed form.

#include "support/scratch.h"

namespace zub::test {
namespace {

TEST(Spmod, FindsTheStablePopulation) {
  // The rows (1, 1) and (0.5, 0) have the eigenvalue (1 + sqrt 3) / 2 with the shares sqrt 3 - 1 and 2 -
  // sqrt 3.
  const Scratch scratch;
  const Outcome run =
      scratch.run("nvar(noc=2, F=1, S=0.5, X=1);\n spmod(tolf=1e-10,df=out,prot=steps)=F,S,X;");
  EXPECT_TRUE(run.out.shows({"Max number of iterations: 100", "Final growth factor: 1.366025"}));
  // The printed shares are sqrt 3 - 1 = 0.732051 and 2 - sqrt 3 = 0.267949.
  EXPECT_EQ(scratch.file("out").str(), "   1 0.500000 0.732051 \n   2 0.500000 0.267949 \n");
  // From equal shares the first step gives 0.5+0.5=1 and 0.5*0.5=0.25. Their sum 1.25 is the
  // growth factor, and dividing by it gives 0.8 and 0.2.
  EXPECT_TRUE(
      scratch.file("steps").contains("     0 0.500000 0.500000 \n     1 0.800000 0.200000 1.250000 \n"));
}

TEST(Spmod, FailsOnACycleAndOnAWrongList) {
  // The rows (0, 2) and (0.5, 0) have the eigenvalues 1 and -1, equal in size, so the shares swing
  // between 0.5, 0.5 and 0.8, 0.2 without settling.
  const std::string data = "nvar(noc=2, F=2*(case-1), S=0.5, X=1);\n";
  EXPECT_TRUE(run_script(data + "spmod=F,S,X;").failed_with("No convergence."));
  EXPECT_TRUE(run_script(data + "spmod=F,S;").failed_with("Error: need three variables."));
}

TEST(Etest, EveryMethodGivesEachConjugateItsOwnVector) {
  for (const std::string alg : {"1", "2", "3"}) {
    // The eigenvalues are 1+2i and 1-2i with the vectors (1, 0.5i) and (1, -0.5i). The sign of the
    // second element must follow its eigenvalue: 1+4*0.5i=1+2i. The check lines must therefore be
    // zero for both.
    const Outcome run = run_script("mdef(A,2,2)=1,4,-1,1;\n etest(alg=" + alg + ",fmt=10.6)=A;");
    EXPECT_TRUE(run.out.shows({"Algorithm: " + alg, "1.000000 4.000000"}));
    EXPECT_TRUE(run.out.shows({"1.000000 2.000000 eigenvalue", "1.000000 0.000000 eigenvector",
                               "0.000000 0.500000", "0.000000 0.000000 check"}));
    EXPECT_TRUE(
        run.out.shows({"1.000000 -2.000000 eigenvalue", "0.000000 -0.500000", "0.000000 0.000000 check"}));
  }
}

TEST(Etest, ReportsItsLimitsAndFailures) {
  const std::string matrix = "mdef(A,2,2)=1,4,-1,1;\n";
  const Outcome limited = run_script(matrix + "etest(alg=3,mxit=1)=A;");
  EXPECT_TRUE(limited.out.contains("Algorithm: 3 [max iterations: 1]"));
  EXPECT_TRUE(limited.failed_with("No success in calculations (err=-3)."));
  // A single number needs just one iteration, so the limit that stops the 2 by 2 matrix is enough
  // here.
  EXPECT_TRUE(run_script("etest(alg=3,mxit=1)=5;").out.contains("Required 1 iterations."));
  // An unknown algorithm number falls back to 1 instead of failing.
  EXPECT_TRUE(run_script("etest(alg=7)=5;").out.contains("Algorithm: 1\n"));
  EXPECT_TRUE(run_script("etest=<1,2>;").failed_with("Error: square matrix required."));
}

TEST(Spmod, OnAFullDeviceDoesNotSayThatItWroteItsFiles) {
  // Each option is tried alone, so that a failure on one file cannot hide the other.
  for (const std::string option : {"df", "prot"}) {
    const Outcome run = run_script("nvar(noc=2, F=1, S=0.5, X=1);\n spmod(" + option + "=/dev/full)=F,S,X;");
    EXPECT_TRUE(run.failed_on_full_device()) << option;
  }
}

}  // namespace
}  // namespace zub::test
