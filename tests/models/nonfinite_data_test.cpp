// Values that are infinite or not a number are refused before a fit, as R's lm and glm stop with
// "NA/NaN/Inf in 'y'" (or 'x'). Y holds two infinite values, N one that is not a number; a negative
// response of qreg and the cases that sel= leaves out are not part of a fit and keep their meaning.

#include "support/scratch.h"

namespace zub::test {
namespace {

const std::string data =
    "nvar(noc=12, Y<8>=if(lt(case,3),1e308*10,case), N<8>=if(eq(case,4),1e308*10-1e308*10,case),"
    " X=case*case+sin(case), B=if(gt(case,6),1,0), C=case-3*floor(case/3), R=case-4*floor(case/4),"
    " W<8>=if(eq(case,7),1e308*10,1), M<8>=if(eq(case,4),-1e308*10,B));\n";

constexpr std::string_view two_in_y = "Error: variable Y holds 2 values that are not finite.";
constexpr std::string_view one_in_n = "Error: variable N holds 1 value that is not finite.";
constexpr std::string_view one_in_w = "Error: variable W holds 1 value that is not finite.";

TEST(NonfiniteData, EveryFitRefusesIt) {
  struct Case {
    std::string command;
    std::string_view message;
  };
  const Case cases[] = {
      {"glm(v=Y,X);", two_in_y},
      {"glm(v=X,N, d=3);", one_in_n},
      {"glm(v=B,X, d=2, yw=N);", one_in_n},
      {"cwt=W;\n glm(v=X,C);", one_in_w},
      {"lsreg=Y,X;", two_in_y},
      {"lsreg=X,C,N;", one_in_n},
      {"lsreg(w=W)=X,C;", one_in_w},
      {"l1reg=Y,X;", two_in_y},
      {"l1reg=X,N;", one_in_n},
      {"nlreg(v=Y,X, xp=1,1) = fn=a+b*X;", two_in_y},
      {"nlreg(v=X,N, xp=1,1) = fn=a+b*N;", one_in_n},
      {"qreg=B,Y;", two_in_y},
      {"qreg=B,X,N;", one_in_n},
      {"cwt=W;\n qreg=B,X;", one_in_w},
      {"conj=Y,C,R;", two_in_y},
      {"rmod=N,B;", one_in_n},
  };
  const Scratch scratch;
  for (const Case& c : cases) {
    const Outcome run = scratch.run(data + c.command);
    EXPECT_TRUE(run.failed_with(c.message)) << c.command;
    EXPECT_TRUE(run.out.lacks("Convergence reached")) << c.command;
    EXPECT_TRUE(run.out.lacks("Coeff/E")) << c.command;
  }
}

TEST(NonfiniteData, CasesLeftOutOfTheFitAreNotLookedAt) {
  const Outcome selected = run_script(data + "l1reg(sel=gt(case,2))=Y,C;\n");
  EXPECT_TRUE(selected.succeeded());
  EXPECT_TRUE(selected.out.contains("Number of selected cases: 10"));
  // A negative response of qreg marks a missing observation, and so does minus infinity.
  const Outcome missing = run_script(data + "qreg=M,X;\n");
  EXPECT_TRUE(missing.succeeded());
  EXPECT_TRUE(missing.out.contains("Number of cases with valid data: 11"));
}

TEST(NonfiniteData, CountsThemThroughoutManyCases) {
  // Far apart, so that the values are not looked at all in one piece.
  const Outcome run = run_script(
      "nvar(noc=10000, B=if(gt(case,5000),1,0), X<8>=if(eq(case,3)+eq(case,9000),1e308*10,case));\n"
      "qreg=B,X;\n");
  EXPECT_TRUE(run.failed_with("Error: variable X holds 2 values that are not finite."));
}

}  // namespace
}  // namespace zub::test
