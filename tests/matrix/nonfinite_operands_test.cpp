// Solvers and decompositions refuse an operand that holds values that are infinite or not a number, and
// leave the older result in place; R's qr, svd, eigen and solve stop on such a matrix too.

#include "support/scratch.h"

namespace zub::test {
namespace {

const std::string operands =
    "nvar(noc=3, Y<8>=if(eq(case,2),1e308*10,case), N<8>=if(lt(case,3),1e308*10-1e308*10,case),"
    " X=case*case, Z=case);\n"
    "mdef(C)=Y,X;\n mdef(Q,2,2)=Y,X;\n mdef(D)=Z,N;\n mdef(F)=Z,X;\n mdefc(1,1,7,R);\n";

TEST(NonfiniteOperands, SolversAndDecompositionsRefuseThem) {
  const std::pair<std::string, std::string_view> words[] = {
      {"mls(C,R)", "C"},       {"mlse(C,R)", "C"},   {"mlsi(C,R)", "C"},      {"mlsei(C,0,0,R)", "C"},
      {"mnls(C,0,0,R)", "C"},  {"mlp(C,R,S)", "C"},  {"mlp1(C,0,R,S)", "C"},  {"msvd(C,R)", "C"},
      {"msvd1(C,R,U,V)", "C"}, {"mginv(C,R)", "C"},  {"mproc(C,F,R)", "C"},   {"mchol(Q,R)", "Q"},
      {"minvs(Q,R)", "Q"},     {"mevs(Q,R,V)", "Q"}, {"mev(Q,R,V,W,Z)", "Q"},
  };
  for (const auto& [word, name] : words) {
    const Outcome run = run_script(operands + word + ";\n");
    EXPECT_TRUE(run.failed_with("Error: matrix " + std::string(name) + " holds 1 value that is not finite."))
        << word;
  }
  const Outcome two = run_script(operands + "mls(D,R);\n");
  EXPECT_TRUE(two.failed_with("Error: matrix D holds 2 values that are not finite."));
  const Outcome test = run_script(operands + "etest=Q;\n");
  EXPECT_TRUE(test.failed_with("Error: matrix Q holds 1 value that is not finite."));
  const Outcome leslie = run_script(operands + "spmod=Z,Y,X;\n");
  EXPECT_TRUE(leslie.failed_with("Error: variable Y holds 1 value that is not finite."));
}

TEST(NonfiniteOperands, TheOlderResultStays) {
  const Outcome run = run_script("ierr;\n" + operands + "mls(C,R);\n mpr(R,Result);\n");
  EXPECT_TRUE(run.out.after("Result").contains("7.0000"));
  // Other words pass such values on as they are.
  const Outcome copy = run_script(operands + "mtransp(C,T);\n mpr(T);\n");
  EXPECT_TRUE(copy.succeeded());
  EXPECT_TRUE(copy.out.contains("inf"));
}

}  // namespace
}  // namespace zub::test
