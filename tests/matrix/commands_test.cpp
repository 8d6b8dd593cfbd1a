// The matrix commands on small matrices. Every expected result was worked by hand.

#include <cmath>

#include "support/scratch.h"

namespace zub::test {
namespace {

// Put before the commands of both tables. ierr lets a script go on after a failed command, which
// the refusal test needs for its final mpr. The 99 in S shows whether a command reads the upper
// triangle, and rows 1 and 3 of K are equal to test ties and duplicates.
const std::string operands =
    "ierr;\n mfmt=-24.15;\n"
    "mdef(A,2,3)=1,2,3, 4,5,6;\n"
    "mdef(S,2,2)=4,99, 2,5;\n"
    "mdef(K,4,2)=2,1, 1,5, 2,1, 1,3;\n";

// The commands are separated by semicolons but carry none at the end, because expect_results adds
// it.
struct Computation {
  std::string commands;  ///< they leave their result in R
  Rows expected;
};

// Each row gets a run of its own, so matrices such as B or D can be defined anew in every row.
void expect_results(const std::vector<Computation>& table) {
  for (const auto& [commands, expected] : table) {
    // The heading Result marks where the rows to compare begin, whatever the commands printed
    // before.
    const Outcome run = run_script(operands + commands + ";\n mpr(R,Result);");
    EXPECT_TRUE(near(run.out.after("Result").rows(), expected, 1e-12)) << commands;
  }
}

TEST(MatrixCommands, Generate) {
  // The count 3.9 in mnum is cut to 3. The runs of mexpr1 have the means 2 and 15, so 1,3,10,20
  // becomes -1,1,-5,5. The mbrr row tests a property instead of a fixed layout: with 0 and 1
  // recoded to -1 and 1, the columns must be orthogonal over 4 rows.
  expect_results({
      {"mnum(1,2,3.9,R)", {{1}, {3}, {5}}},
      {"mdefc(1,2,-7,R)", {{-7, -7}}},
      {"mdefi(2,3,R)", {{1, 0, 0}, {0, 1, 0}}},
      {"mexpr(<*,-1,9>,log(A-1)*0,R)", {{9, 0, 0}, {9, 0, 0}}},
      {"mdef(R,4,1)=1,3,10,20;\n mexpr1(<1,1,2,2>,R-mean(R),R)", {{-1}, {1}, {-5}, {5}}},
      {"mexpr(A,R);\n msetv(9,R(2,1+2))", {{1, 2, 3}, {4, 5, 9}}},
      {"mbrr(3,2,B);\n mtransp(2*B-1,B);\n mcross(B,R)", {{4, 0, 0}, {0, 4, 0}, {0, 0, 4}}},
  });
}

// A column X(j) read inside a run of mexpr1 starts at the run's own first row.
TEST(MatrixCommands, ColumnsInsideRunsReadTheirOwnRows) {
  // G forms the runs of rows 1-2, 3-5 and 6. The sums of X(2) in them are 3, 12 and 6, so row 3
  // gives 3+12=15. X(.,2) is the exception: it sums the whole column, 21, in every run.
  const std::string runs = "mdef(G,6,1)=1,1,2,2,2,3;\n mdef(X,6,2)=10,1,20,2,30,3,40,4,60,5,90,6;\n";
  expect_results({
      {runs + "mexpr1(G,X(1),R)", {{10}, {20}, {30}, {40}, {60}, {90}}},
      {runs + "mexpr1(G,mean(X(1)),R)", {{15}, {15}, {130.0 / 3}, {130.0 / 3}, {130.0 / 3}, {90}}},
      {runs + "mexpr1(G,X(2)+sum(X(2)),R)", {{4}, {5}, {15}, {16}, {17}, {12}}},
      {runs + "mexpr1(G,<1,2,3,4,5,6>-X(2)+X(.,2),R)", {{21}, {21}, {21}, {21}, {21}, {21}}},
  });
}

TEST(MatrixCommands, Compute) {
  // mstand divides by n: 0,0,3 has the variance 6/3=2, and the constant column gives 0. mwvec
  // takes the weighted mean of the later rows, (2*1+6*3)/4=5 for row 1, and keeps a row's own
  // value when no weight follows. mwvec1 averages the rows with a larger third argument, (1+6+9)/3
  // for row 2. In mple a 0 marks an event, and the last row takes the remaining 0.5 although its
  // flag is 1.
  expect_results({
      {"mcent(A,R)", {{-1.5, -1.5, -1.5}, {1.5, 1.5, 1.5}}},
      {"mcath(<0,0,3>,0.1,B);\n mstand(B,R)",
       {{-std::sqrt(0.5), 0}, {-std::sqrt(0.5), 0}, {std::sqrt(2), 0}}},
      {"mdef(D,2,2)=0,4,4,0;\n mdcent(D,R)", {{4, -4}, {-4, 4}}},
      {"mscal1(<1,3>,R)", {{0.25}, {0.75}}},
      {"mscal1(<1,-1>,R)", {{0}, {0}}},
      {"mmul(S,A,<1,0,-1>,R)", {{-206}, {-14}}},
      {"mmul(A,<1,10>,R)", {{24}, {60}}},
      {"mkp(<1,10>',A,R)", {{1, 2, 3, 10, 20, 30}, {4, 5, 6, 40, 50, 60}}},
      {"mnorm(<-5,1>,B);\n mnorm1(-A,C);\n mnorm2(<3,4>,D);\n mtrace(A,E);\n mnrow(A,F);\n mncol(A,G);\n"
       "mcath(B,C,D,E,F,G,R)",
       {{5, 21, 5, 6, 2, 3}}},
      {"mdrow(A,R)", {{6, 0}, {0, 15}}},
      {"mdcol(A,B);\n mdiagd(B,R)", {{5}, {7}, {9}}},
      {"minvd(A-1,R)", {{0, 0, 0}, {0, 0.25, 0}}},
      {"mdiag(<4,9>,D);\n msqrtd(D,B);\n msqrti(D,C);\n mcath(B,C,R)", {{2, 0, 0.5, 0}, {0, 3, 0, 1.0 / 3}}},
      {"mwvec(<1,2,6,8>,<1,1,3,0>,R)", {{5}, {6}, {6}, {8}}},
      {"mwvec1(<1,2,6,9>,1,<3,1,2,2>,R)", {{1}, {16.0 / 3}, {1}, {1}}},
      {"mple(<1,2,2,3>,<0,1,0,1>,F,P);\n mcath(F,P,R)", {{0.25, 0.25}, {0.5, 0}, {0.5, 0.25}, {1, 0.5}}},
  });
}

TEST(MatrixCommands, Rearrange) {
  // mcath and mcatv repeat the shorter operand from its start, so row 3 of the first result begins
  // with row 1 of S. msort keeps tied rows in their order, (1,5) before (1,3), while msort1 also
  // merges equal rows. mrank gives row numbers in sorted order, not ranks: column 2 of K is
  // 1,5,1,3, hence 1,3,4,2.
  expect_results({
      {"mcath(S,<7,8,9>,R)", {{4, 99, 7}, {2, 5, 8}, {4, 99, 9}}},
      {"mcatv(<7,8>',A,R)", {{7, 8, 7}, {1, 2, 3}, {4, 5, 6}}},
      {"mdsum(1,<2,3>,4,R)", {{1, 0, 0}, {0, 2, 0}, {0, 3, 0}, {0, 0, 4}}},
      {"mtrim(A,1,-1,-1,1,R)", {{0, 0, 0}, {2, 3, 0}}},
      {"mtrim(A,5,0,-3,0,R)", {{0}, {0}}},
      {"msrow(A,<2,2>,B);\n mscol(B,<3,1>',R)", {{6, 4}, {6, 4}}},
      {"msort(K,1,R)", {{1, 5}, {1, 3}, {2, 1}, {2, 1}}},
      {"msort1(K,<1,2>,R)", {{1, 3}, {1, 5}, {2, 1}}},
      {"mrank(K,2,R)", {{1}, {3}, {4}, {2}}},
  });
}

// The signs of singular vectors and eigenvectors are arbitrary, so msvd1 is checked by multiplying
// its factors back together and mevs by the squares Z*Z.
TEST(MatrixCommands, DecomposeAndSolve) {
  // mchol, minvs and mevs read the lower triangle only: S counts as 4,2,2,5, with determinant 16,
  // and the 99 has no effect. The factor 1e-10 shows that the test for positive definiteness
  // depends on scale. In the mls family the last column of W is the right-hand side. mnls with a
  // last argument of 0 holds the negative slope at 0, leaving the mean 10/3; with 9, more than
  // there are columns, it gives the plain fit 19/3 and -1.5.
  expect_results({
      {"mchol(S,R)", {{2, 0}, {1, 2}}},
      {"mchol(S*1e-10,R)", {{2e-5, 0}, {1e-5, 2e-5}}},
      {"minvs(S,R)", {{5.0 / 16, -0.125}, {-0.125, 0.25}}},
      {"mdefc(2,2,1,B);\n minvs(B,R)", {{1, 0}, {0, 0}}},
      {"mginv(<3,4>,R)", {{0.12, 0.16}}},
      {"mdiag(<3,-4>,D);\n msvd(D,R)", {{4}, {3}}},
      {"msvd1(S,W,U,V);\n mdiag(W,W);\n mtransp(V,V);\n mmul(U,W,V,R)", {{4, 99}, {2, 5}}},
      {"mdef(B,2,2)=2,0,1,2;\n mevs(B,D,Z);\n mcath(D,Z*Z,R)", {{3, 0.5, 0.5}, {1, 0.5, 0.5}}},
      {"mdef(B,2,2)=0,2,-0.5,0;\n mev(B,WR,WI,ZR,ZI);\n mcath(WR,WI,ZR,ZI,R)",
       {{0, 1, 1, 1, 0, 0}, {0, -1, 0, 0, 0.5, -0.5}}},
      {"mdef(W,3,3)=1,1,2, 1,2,3, 1,3,5;\n mls(W,R)", {{1.0 / 3}, {1.5}}},
      {"mlse(<1,10,2>',R)", {{1}, {0.1}}},
      {"mdef(W,2,3)=1,1,3, 1,-1,1;\n mlsi(W,R)", {{2}, {1}}},
      {"mdef(W,4,3)=1,1,1, 1,0,2, 0,1,0, 0,1,0.25;\n mlsei(W,1,1,R)", {{0.75}, {0.25}}},
      {"mdef(W,3,3)=1,1,5, 1,2,3, 1,3,2;\n mnls(W,0,0,B);\n mnls(W,0,9,C);\n mcath(B,C,R)",
       {{10.0 / 3, 19.0 / 3}, {0, -1.5}}},
      {"mdef(T,3,3)=3,2,0, 1,1,4, 1,0,3;\n mlp(T,X,Y);\n mcath(X,Y,R)", {{3, 2}, {1, 1}}},
      {"mdef(T,3,3)=1,2,0, 1,1,1, 2,2,2;\n mlp1(T,2,R,Y)", {{0}, {1}}},
      {"mdef(X,3,2)=1,1, 2,1, 1,3;\n mdef(Y,3,2)=5,5, 5,7, 1,5;\n mproc(X,Y,R)", {{1, 1}, {2, 1}, {1, 3}}},
  });
}

TEST(MatrixCommands, RefuseBadInputAndKeepTheOperands) {
  // Each message is matched in full, and not all of them begin with "Error". In the row
  // mevs(S,A,A) the operand A is itself named as a result, so the names have to be checked before
  // anything is stored.
  const std::pair<std::string, std::string> table[] = {
      {"mtransp(K,A,B)", "Syntax error (or unknown strings in matrix expression)."},
      {"mexpr(<1,*,0>A,R)", "Syntax error (or unknown strings in matrix expression)."},
      {"mtransp(A,r)", "Error in matrix name."},
      {"mevs(S,A,A)", "Error: matrix names must be different."},
      {"mdcent(A,R)", "Error: square matrix required."},
      {"msvd(A,R)", "Error in matrix dimensions."},
      {"mnum(1,1,0,R)", "Error in matrix dimensions."},
      {"mexpr1(1,A,R)", "Error in matrix dimensions."},
      {"mdiag(A,R)", "Error: column vector required."},
      {"mdefi(A,1,R)", "Error: scalar expression(s) required."},
      {"mdefc(100000,100000,0,R)", "Error: insufficient memory for (100000,100000) matrix."},
      {"msort(A,4,R)", "Error: in selection indices."},
      {"msrow(A,S,R)", "Error: in selection indices."},
      {"msetv(5,A(0,1))", "Error: in matrix indices."},
      {"mfree(B)", "B not defined."},
      {"mtrim(A,0,1,0,1,R)", "Error in resulting matrix dimensions."},
      {"msqrtd(-S,R)", "Error: negative diagonal element in -S."},
      {"msqrti(S-4,R)", "Error: (almost) zero diagonal element in S-4."},
      {"mchol(-S,R)", "Error: -S is not positive definite."},
      {"mchol(-S*1e-10,R)", "Error: -S*1e-10 is not positive definite."},
      {"minvs(-S,R)", "-S not positive definite."},
      {"mlsei(A,2,1,R)", "Error in number of constraints."},
      {"mlse(K,R)", "Equality constraints contradictory."},
      {"mnls(<1,1,-1>',1,0,R)", "Equality constraints contradictory."},
      {"mlp1(A,2,X,Y)", "Error in second argument."},
      {"mdefb(B,1)", "Error: command requires block mode."},
      {"mdef(B)", "Error: no data matrix."},
      {"mdef(B,2,2)=1,2,3", "Syntax error in entry (2,2)."},
      {"mdef(B,1,2)=1,1/3", "Error: can't read entry (1,2)."},
  };
  for (const auto& [command, message] : table) {
    const Outcome run = run_script(operands + command + ";\n mpr(A,Result);");
    // The message must directly follow the echoed command, so an extra line between them fails the
    // test.
    EXPECT_TRUE(run.out.contains("Error in command: " + command + "\n" + message + "\n"));
    EXPECT_TRUE(near(run.out.after("Result").rows(), {{1, 2, 3}, {4, 5, 6}})) << command;
  }
}

// 1e200*1e200 exceeds the range of a double and becomes infinite. mmul stores it, and msvd is the
// command that refuses.
TEST(MatrixCommands, InfiniteElementsEndTheDecompositions) {
  const Outcome run = run_script("mmul(1e200,1e200,B);\n msvd(B,W);");
  EXPECT_TRUE(run.failed_with("Error: matrix B holds 1 value that is not finite."));
}

TEST(MatrixCommands, TraceTheirFindings) {
  // silent=-1 stands before the commands whose findings are expected. The residuals of mls are
  // 1/6, -1/3 and 1/6, with the norm sqrt(1/6)=0.4082. mproc has to undo 2*X+1, which takes the
  // scale 0.5 and the shift -0.5.
  const Outcome run = run_script(
      "mdef(W,3,3)=1,1,2, 1,2,3, 1,3,5;\n mdef(X,3,2)=1,1, 2,1, 1,3;\n silent=-1;\n"
      "mginv(X,R);\n mls(W,R);\n mlp(W,R,Y);\n mproc(X,2*X+1,R);");
  EXPECT_TRUE(run.out.shows({"Pseudorank of X: 2", "Rank of left-hand side: 2", "Norm of residuals: 0.4082",
                             "Value is: 3.0000", "Scaling factor: 0.5000", "Rotation matrix", "1.0000 0.0000",
                             "Translation vector", "-0.5000 -0.5000"}));
}

}  // namespace
}  // namespace zub::test
