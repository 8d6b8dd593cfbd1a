// Selections, weights, blocks and replications, and the deletion of variables.

#include "support/scratch.h"

namespace zub::test {
namespace {

// X runs from 1 to 5 and A is 1, 1, 2, 2, 1. Since a block is a run of equal values, dblock=A
// makes three blocks of this, cases 1-2, 3-4 and 5: the last 1 does not join the first two.
const std::string five_cases = "nvar(noc=5, X=case, A=if(le(X,2)|eq(X,5),1,2));\n";

/// The values of X in the cases that are current after `script`.
Numbers current_cases(const std::string& script) {
  const Scratch folder;
  EXPECT_TRUE(folder.run(five_cases + script + "\npdata(keep=X)=out.dat;").succeeded()) << script;
  return folder.file("out.dat").column(0);
}

TEST(CurrentCases, FollowSelectionsAndReplications) {
  const Numbers all = {1, 2, 3, 4, 5};
  // A later tsel replaces the earlier one, so gt(X,3) and then lt(X,2) leave case 1. A selection
  // that finds no case falls back to all five, not to the one before it. repsel=<2,0,1> takes the
  // blocks 1-2, 3-4 and 5 twice, not at all and once. A bare dblock makes every case a block;
  // there -1 counts as 0 and 2.9 as 2. With id=X, the 9 matches no case and is passed over.
  const std::pair<std::string, Numbers> cases[] = {
      {"tsel=gt(X,3);", {4, 5}},
      {"tsel=gt(X,3);\ntsel=lt(X,2);", {1}},
      {"tsel=<0,1,0,1,0>;", {2, 4}},
      {"tsel=gt(X,3);\ntsel=off;", all},
      {"ierr;\ntsel=gt(X,3);\ntsel=gt(X,9);", all},
      {"tsel=gt(X,3);\nnvar(Y=X);", all},
      {"dblock=A;\nrepsel=<2,0,1>;", {1, 2, 1, 2, 5}},
      {"dblock=A;\nrepsel(id=X)=<2,9,5>;", {2, 5}},
      {"dblock;\ntsel=gt(X,3);\nrepsel=<1,-1,2.9,0,0>;", {1, 3, 3}},
      {"dblock=A;\nrepsel=<2,0,1>;\nrepsel=off;", all},
      {"dblock(mdef=B)=A;\ntsel=B[2];", {3, 4}},
  };
  for (const auto& [script, expected] : cases) EXPECT_EQ(current_cases(script), expected) << script;
}

TEST(CurrentCases, FaultsAreReported) {
  // Weights are checked again when the selection or the variable changes. W=2-X is 1 in case 1 and
  // passes while that case is selected alone; tsel=lt(X,4) then brings in case 3 with weight -1.
  const std::pair<std::string, std::string> cases[] = {
      {"tsel=c1;", "Error: can't evaluate tsel expression in case 1."},
      {"tsel=gt(X,mean(X));", "tsel expressions may not contain type 2 operators."},
      {"tsel=<1,1>;", "Found a 2 x 1 matrix."},
      {"repsel=1;", "Error: need a previous dblock command."},
      {"dblock=A;\nclear;\nnvar(noc=9,X=1);\nrepsel=<1,1,1>;", "Error: need a previous dblock command."},
      {"dblock=A;\nrepsel=<1,1>;", "Error: number of blocks is 3, found 2 rows."},
      {"dblock=A;\nrepsel=<0,0,0>;", "Error: selected number of cases is zero."},
      {"dblock=A;\nrepsel=<1e300,1,1>;", "Insufficient memory."},
      {"cwt=Y;", "Error: undefined variable."},
      {"cwt(wnorm=0)=X;", "Syntax error."},
      {"nvar(W=2-X);\ncwt=W;", "Error: found negative weight in case 3"},
      {"nvar(W=0*X);\ncwt=W;", "Sum of weights: 0 (weights will not be used)."},
      {"nvar(W=2-X);\ntsel=eq(X,1);\ncwt=W;\ntsel=lt(X,4);", "Error: found negative weight in case 3"},
      {"nvar(W=X-1);\ncwt=W;\ntsel=eq(X,1);", "sum of weights for selected cases is almost zero."},
      {"cwt=X;\nrecode(X=-X);", "Error: found negative weight in case 1"},
      {"clear=X,Z;", "Syntax error or undefined variables."},
      {"clear=(X);", "varlist must not contain brackets."},
  };
  for (const auto& [script, message] : cases) {
    EXPECT_TRUE(run_script(five_cases + script).failed_with(message)) << script;
  }
}

TEST(Cwt, KeepsTheRequestedTotal) {
  // The weights sum to 15 and are scaled to the five cases. Under gt(X,3) the raw sum is 4+5=9,
  // but the total stays 5, although two cases are left.
  EXPECT_TRUE(run_script(five_cases + "cwt(wnorm)=X;\ntsel=gt(X,3);\ntsel=off;\ncwt=off;")
                  .out.shows({"Sum of weights: 15, adjusted to: 5", "sum of weights: 9 (adjusted to: 5)",
                              "Sum of weights: 15, adjusted to: 5", "case weights turned off"}));
}

TEST(Cwt, WithoutADataMatrixIsIgnoredInEveryForm) {
  // The last two commands are malformed on purpose: without a data matrix the command is dropped
  // before its syntax is judged.
  for (const std::string command :
       {"cwt=W;", "cwt(wnorm)=W;", "cwt(wnorm=2)=W;", "cwt=off;", "cwt(wnorm)W;", "cwt(wnorm;"}) {
    const Outcome run = run_script(command);
    EXPECT_TRUE(run.succeeded()) << command;
    EXPECT_TRUE(
        run.out.after(command.substr(0, command.size() - 1)).shows({"No data matrix (command ignored)."}))
        << command;
    EXPECT_TRUE(run.out.lacks("Syntax error")) << command;
  }
}

TEST(Clear, TakesAlongWhatDependsOnAVariable) {
  // Clearing X, named twice without harm, removes L, which lists it, and the weights, but not M,
  // which holds A alone. Clearing A, the last variable, deletes the whole matrix, so the final
  // clear finds none.
  const Outcome run = run_script(five_cases +
                                 "nlist(L=X,A);\nnlist(M=A);\ncwt=X;\nclear=X,X;\n"
                                 "clearnl=L,M;\nclearnl=M;\nclear=A;\nclear;");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Removed namelist: L", "case weights turned off", "Cannot find: L",
                             "Removed namelist: M", "No namelists defined", "Deleted whole data matrix",
                             "No data matrix (command ignored)"}));
}

}  // namespace
}  // namespace zub::test
