// recode and ndvar.

#include "support/scratch.h"

namespace zub::test {
namespace {

TEST(Recode, WorksWithinRunsAndOnCurrentCasesOnly) {
  const Scratch folder;
  // B becomes 10, 10, 20, 20, 10, and dblock=B sees three runs, so the means of X are 1.5, 3.5 and
  // 5; case 5 does not join the first two. Under tsel=gt(X,3) the second recode turns 4 into 0 and
  // 5 into -5 and leaves the rest of X alone. Y keeps the means of the old X.
  const Outcome run = folder.run(
      "nvar(noc=5, X=case, B=if(le(X,2)|eq(X,5),1,2), Y=0*X);\n"
      "recode(B=B*10, dblock=B, Y[5.2]=mean(X));\n"
      "tsel=gt(X,3);\n"
      "recode(X=if eq(X,4) then 0 else -X);\n"
      "tsel=off;\n"
      "pdata=out.dat;");
  EXPECT_TRUE(run.out.contains("Warning: used only a subset of data matrix cases."));
  EXPECT_EQ(folder.file("out.dat").str(),
            "1 10  1.50 \n2 10  1.50 \n3 20  3.50 \n0 20  3.50 \n-5 10  5.00 \n");
}

TEST(Recode, ARefusalChangesNothing) {
  // log(3-X) has values for cases 1 and 2 and fails at X=3, so this element shows that neither the
  // values computed before the fault nor the new format 9.1 are kept. The system file shows the
  // definitions, out.dat the values.
  const std::pair<std::string, std::string> cases[] = {
      {"X=c1", "reference to cj terms not possible"},
      {"X=1+", "in: X=1+"},
      {"X=time", "cannot use type 5 variables"},
      {"X[9.1]=log(3-X)", "Error: can't evaluate expression."},
      {"K=X", "cannot recode numerical constants and strings"},
      {"Z=1", "Undefined variable: Z"},
  };
  for (const auto& [element, message] : cases) {
    const Scratch folder;
    const Outcome run =
        folder.run("ierr;\nnvar(noc=3, X=case, K=1);\nrecode(" + element + ");\nwsys;\npdata=out.dat;");
    EXPECT_TRUE(run.out.contains(message)) << element;
    EXPECT_TRUE(folder.file("zub.sys").contains("X case \nK 1 \n3 4 0 0\n")) << element;
    EXPECT_EQ(folder.file("out.dat").column(0), (Numbers{1, 2, 3})) << element;
  }
}

TEST(Ndvar, MakesDummiesAndInteractions) {
  const Scratch folder;
  folder.write("in.dat", "-1 1\n-2 0\n0.7 1\n5 1\n5.5 0\n");
  // Values are cut to whole numbers: 0.7 falls to D0 and 5.5 to D5. Negative ones share DM, which
  // stays out of the namelist D, so dmul(D,W) makes two products. Record 4 (V=5, W=1) gives 0, 0,
  // 1, 0, 1.
  const Outcome run = folder.run(
      "nvar(dfile=in.dat, V=c1, W=c2);\n"
      "ndvar(D=dum(V), I=dmul(D,W));\n"
      "pdata(keep=DM,D,I)=out.dat;");
  EXPECT_TRUE(run.out.shows({"negative 2 40.00 DM V[-2,-1]", "0 1 20.00 D0 V[0]", "5 2 40.00 D5 V[5]",
                             "New namelist: D = D0,...,D5", "1 20.00 D5_W V[5]&c2"}));
  EXPECT_TRUE(near(folder.file("out.dat").rows(),
                   {{1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 1, 0, 1}, {0, 0, 1, 0, 0}}));
}

TEST(Ndvar, AFailingElementLeavesOnlyTheEarlierOnes) {
  const std::pair<std::string, std::string> cases[] = {
      {"ABCDEFGHIJKLMNO=dum(V)", "Exceeded max length of variable names."},
      {"D=dum(V)", "Error: D already used."},
      {"E=dum(Z)", "Undefined variable on right-hand side."},
      {"E=dmul(V,V,V)", "Variable name already used."},
      {"E=dum(V,V)", "Syntax error: E=dum(V,V)"},
  };
  for (const auto& [element, message] : cases) {
    // V is 9 and 10, so D=dum(V) leaves V, D9 and D10 and one namelist. With the 15-letter name,
    // the dummy for 9 would still fit and the one for 10 would not; neither stays.
    const Outcome run = run_script("ierr;\nnvar(noc=2, V=case+8);\nndvar(D=dum(V)," + element + ");\ndata;");
    EXPECT_TRUE(run.out.after(message).shows({"Number of variables 3", "Number of namelists 1"})) << element;
  }
}

}  // namespace
}  // namespace zub::test
