// The regressions, decompositions and models among the descriptive commands refuse values that are infinite
// or not a number before they fit, as R's lm stops with "NA/NaN/Inf in 'y'" and prcomp and glm likewise.

#include "support/scratch.h"

namespace zub::test {
namespace {

const std::string data =
    "nvar(noc=12, Y<8>=if(lt(case,3),1e308*10,case), N<8>=if(eq(case,4),1e308*10-1e308*10,case),"
    " X=case*case+sin(case), B=if(gt(case,6),1,0));\n";

TEST(NonfiniteData, RegressionsRefuseIt) {
  struct Case {
    std::string command;
    std::string_view message;
  };
  const Case cases[] = {
      {"lsreg1(yl=Y, cen=B)=X;", "Error: variable Y holds 2 values that are not finite."},
      {"lsreg1(yl=X, cen=B)=N;", "Error: variable N holds 1 value that is not finite."},
      {"npreg(x=1,2,3, df=out.dat)=Y,X;", "Error: variable Y holds 2 values that are not finite."},
      {"npreg(x=1,2,3, df=out.dat)=X,N;", "Error: variable N holds 1 value that is not finite."},
      {"dma(v=X,Y);", "Error: variable Y holds 2 values that are not finite."},
      {"dma(alg=3, v=X,N);", "Error: variable N holds 1 value that is not finite."},
      {"loglin(w=Y)=B;", "Error: variable Y holds 2 values that are not finite."},
      {"spl(sig=1)=X,Y;", "Error: variable Y holds 2 values that are not finite."},
      {"spl=X,B,N;", "Error: variable N holds 1 value that is not finite."},
  };
  const Scratch scratch;
  for (const Case& c : cases) EXPECT_TRUE(scratch.run(data + c.command).failed_with(c.message)) << c.command;
  // The case that sel= leaves out is not looked at.
  EXPECT_TRUE(scratch.run(data + "npreg(x=1,2,3, df=out.dat, sel=gt(case,2))=Y,X;").succeeded());
}

}  // namespace
}  // namespace zub::test
