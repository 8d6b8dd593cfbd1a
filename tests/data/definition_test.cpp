/*
 * Feeds single variable definitions to nvar and checks what becomes of their text. Good
 * definitions are judged by the listing that nvar prints or by the values that pdata writes to
 * out.dat. Faulty ones must give their own message and leave nothing behind, which a second nvar
 * in the same script shows by its variable count.
 */
#include "support/scratch.h"

namespace zub::test {
namespace {

TEST(Definition, GivesTypeStorageFormatAndLabel) {
  const Scratch folder;
  folder.write("in.dat", "1 2 3 abc\n");
  // The two numbers after name and label are type and storage. K is a plain constant and is kept
  // with storage 8 although <1> was asked, while -pi counts as an expression and keeps its <5>. P
  // takes type 4 from M, and the string ignores its format [5.2].
  const Outcome run = folder.run(
      "nvar(dfile=in.dat, X{0,1}<1>(a(b)c)=c2, K<1>=pi, N<5>=-pi, E[-12.3]=c1, S[5.2]=str(7,9),\n"
      "     M<8>=mean(X0), P<0>=M+1);");
  EXPECT_TRUE(
      run.out.shows({"1 X0 a(b)c 3 1 4.0 c2", "2 X1 a(b)c 3 1 4.0 c3", "3 K 2 8 4.0 pi", "4 N 3 5 11.0 -pi",
                     "5 E 3 4 -12.3 c1", "6 S 1 3 0.0 str(7,9)", "7 M 4 8 0.0 mean(X0)", "8 P 4 0 2.0 M+1"}));
}

TEST(Definition, RewritesIfThenElseButNotNames) {
  const Scratch folder;
  // Athens contains the word "then" and must survive the rewriting. A is 2, 3, 4. In C the first
  // else belongs to the inner if: A=3 passes gt(A,2), fails gt(A,3) and gives 2, while A=2 gives
  // 3.
  const Outcome run = folder.run(
      "nvar(noc=3, Athens=case, A=Athens+1, B=if lt(A,3) then 10 else if lt(A,4) then 20 else 30,\n"
      "     C=if gt(A,2) then if gt(A,3) then 1 else 2 else 3);\n"
      "pdata=out.dat;");
  EXPECT_TRUE(run.out.contains("if(lt(A,3),10,"));
  EXPECT_TRUE(near(folder.file("out.dat").rows(), {{1, 2, 10, 3}, {2, 3, 20, 2}, {3, 4, 30, 1}}));
}

TEST(Definition, FaultsAreNamedAndLeaveNoVariable) {
  // Name lengths are tested at the edge: 17 letters are refused, and so are 15 letters with
  // {9,10}, since the suffix 10 makes 17 characters where 9 made 16.
  const std::pair<std::string, std::string> cases[] = {
      {"X<3>=1", "Syntax error (1): X<3>=1"},
      {"X<-8>=case", "Syntax error (1)"},
      {"S<-1>=c2",
       "Syntax error (1): S<-1>=c2\nA string variable takes the characters a to b of each record"},
      {"X[-3]=1", "Syntax error (2)"},
      {"X(" + std::string(121, 'a') + ")=1", "Syntax error (3)"},
      {"ABCDEFGHIJKLMNOPQ=1", "Syntax error (4)"},
      {"X=", "Syntax error (5)"},
      {"S=str(4,3)", "Syntax error (6)"},
      {"S=str(3,7)x", "Syntax error (6)"},
      {"X=A:", "Syntax error in archive variable: X=A:"},
      {"X=A:Y", "Error: no data archive defined."},
      {"X{2,1}=c1", "Syntax error in variable: X{2,1}=c1"},
      {"X{1,3}=c1+1", "Syntax error in variable"},
      {"ABCDEFGHIJKLMNO{9,10}=c1", "Exceeded max var name length."},
      {"X3=1,X{3}=c1", "Already used: X3"},
      {"X{3000}=c1", "Error: exceeded max number of variables (2000)."},
      {"X=1+", "in variable: X=1+"},
      {"X=c20001", "Error type: ci term needs positive integer i, at most 20000."},
      {"X=time", "Error: cannot use type 5 variables"},
  };
  for (const auto& [definition, message] : cases) {
    // With ierr the script goes on after the fault. The second nvar then counts one variable, its
    // own Z, so nothing of the refused definition was kept.
    const Outcome run = run_script("ierr;\nnvar(" + definition + ");\nnvar(noc=1,Z=1);\ndata;");
    EXPECT_TRUE(run.out.contains(message)) << definition;
    EXPECT_TRUE(run.out.after("No new variables created").shows({"Number of variables 1"})) << definition;
  }
}

}  // namespace
}  // namespace zub::test
