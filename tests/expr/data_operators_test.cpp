// Expressions that need a data matrix or named matrices, through the commands that own them.

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace zub::test {
namespace {

/// The values of the variable Y after `script`.
Numbers values_of_y(const std::string& script) {
  const Scratch scratch;
  // The blanks matter: str(3,5) cuts out characters 3 to 5, which are "12x", " 7 " and three
  // blanks.
  scratch.write("words.dat", "b 12x\na  7 \nb    \n");
  EXPECT_TRUE(scratch.run(script + "\npdata(keep=Y)=y.dat;").succeeded());
  return scratch.file("y.dat").column(0);
}

// For slen and glen, a sequence reaches from its first to its last value that is not negative, and
// glen counts the negative values in between. In case 3 the variables A, B, C, D hold 1, -1, -1,
// 0, so the length is 4, the gap 2 and Y 42, which needs D to be the last of the four.
TEST(DataOperators, GiveTheValuesWorkedByHand) {
  const std::string three = "nvar(noc=3, X=case*case, ";
  const std::string words = "nvar(dfile=words.dat, S=str(1,1), T=str(3,5), P=1, Q=2, ";
  const std::string codes = "mdef(M,3,2)=9,90, 4,40, 9,91;\n";
  // With X = 1, 4, 9, pre and suc give 0 beyond the ends, so pre(X)-suc(X) is 0-4, 1-9, 4-0.
  // pre(Y) reads the result of the case before: 0*2+1, 1*2+4, 6*2+9. M has two rows for 9 and the
  // first one wins, hence 90; 1 has no row and stays, or takes the third argument of recode1. strv
  // gives -1 where there is no number and strlen counts blanks: 12*3, 7*3, -1*3.
  const std::pair<std::string, Numbers> cases[] = {
      {three + "Y=pre(X)-suc(X));", {-4, -8, 4}},
      {three + "Y=pre(X)-suc(X)+0*sum(X));", {-4, -8, 4}},
      {three + "Y=pre(Y)*2+X);", {1, 6, 21}},
      {three + "Y=X[1,4]*sma[gss=0.5,0.25](X)+sma[gss=0,0.5,opt=2](X));", {3.5, 9.5, 6.5}},
      {"nvar(noc=5, X=case[3], Y=smd[sm=[3R]](X+case));", {1, 2, 4, 4, 5}},
      {codes + three + "Y=recode(X,M));", {1, 40, 90}},
      {codes + three + "Y=recode1(X,M,-X));", {-1, 40, 90}},
      {words + "Y=strsp(S));", {2, 1, 2}},
      {words + "Y=strv(T)*strlen(T));", {36, 21, -3}},
      {words + "Y=strvp(T,P,Q-1));", {1, -1, -1}},
      // D takes the slot of Old, but comes last in the order of definition.
      {"nvar(noc=3, Old=0, A=case-2, B=-1, C=2-case);\nclear=Old;\nnvar(D=eq(case,3)-1, "
       "Y=10*slen(A,,D)+glen(A,,D));",
       {10, 31, 42}},
      {three + "Y=slen(X,,X));", {1, 1, 1}},
  };
  for (const auto& [script, expected] : cases) {
    EXPECT_TRUE(near(values_of_y(script), expected)) << script;
  }
}

TEST(DataOperators, SayWhatIsWrong) {
  const std::pair<const char*, const char*> faults[] = {
      {"Y=pre(Y)+sum(X)", "wrong combination of operator types."},
      {"Y=suc(Y)", "error in pre or suc operator"},
      {"Y=slen(Z,,X)", "error in sequence definition."},
      {"Y=strv(X)", "need reference to a string variable."},
      {"Y=sma[gss=1](X)", "unspecified (25)."},
      {"Y=M", "cannot use matrix reference."},
      {"Y=rdmn(3,M)", "wrong index in rdmn operator."},
      {"Y=mvn(M,4,0,1)", "wrong number of arguments."},
  };
  for (const auto& [definition, message] : faults) {
    // Z is defined after X, so slen(Z,,X) names a sequence that runs backwards, and M has two
    // rows, so 3 is no index for rdmn.
    const std::string script =
        "mdef(M,2,2)=1,0,0,1;\nnvar(noc=3, X=case, Z=X, " + std::string(definition) + ");";
    EXPECT_TRUE(run_script(script).failed_with(message)) << definition;
  }
}

TEST(DataOperators, EachCovarianceMatrixHasItsOwnDraws) {
  // Indices 1 and 2 of one matrix must belong to the same joint draw although A and B alternate.
  // The sum of A1*A2/noc over the cases estimates the covariance 0.8; the further division by 100
  // turns -80 into -0.8.
  const Outcome run = run_script(
      "mdef(A,2,2)=1,0.8,0.8,1;\nmdef(B,2,2)=100,-80,-80,100;\n"
      "nvar(noc=4000, A1=rdmn(1,A), B1=rdmn(1,B), A2=rdmn(2,A), B2=rdmn(2,B));\n"
      "evalf=A1*A2/noc;\nevalf=B1*B2/noc/100;");
  EXPECT_TRUE(run.out.shows({"0.8 function value", "-0.8 function value"}));
}

TEST(Selection, LeavesOutTheCasesThatFail) {
  // In case 300 the selection is 1/0, an error that drops the case. In case 600 it is 0/0, which
  // counts as 0 and leaves the case out without a message. The sum is that of 1 to 400 less 300:
  // 80200-300 = 79900.
  const Outcome run = run_script("nvar(noc=600, X=case);\ndstat(sel=le(X,400)/ne(X%300,0))=X;");
  EXPECT_TRUE(run.out.shows({"Case selection sel le X 400",
                             "Error 2 can't evaluate sel expression in case 300 ignored",
                             "X 1.0000 400.0000 79900.0000"}));
  EXPECT_TRUE(run.out.lacks("in case 600"));
  EXPECT_TRUE(
      run_script("nvar(noc=2, X=case);\ndstat(sel=X+);").failed_with("Syntax error (-2) in sel expression."));
}

const std::string objects =
    "nvar(noc=3, X=case, Z=10*case);\nnlist(L=X,Z);\nmdef(A,2,3)=1,2,3,4,5,6;\nmdef(V,4,1)=1,2,3,4;\n";

// The texts in angle brackets before a comma select rows and columns and give the value for
// everything else. In <-(1),1(2)3,V> these are all rows but 1, columns 1 and 3, and V by row, so
// 1/(A-1) yields 1/3 and 1/5 in row 2, V fills the rest, and the division by zero at (1,1) does no
// harm.
TEST(MatrixExpressions, GiveTheValuesWorkedByHand) {
  // Smaller operands are repeated: row 3 of A*X is 3 times row 1 of A. A point or 0 as an index
  // sums over that dimension, so A(2,3)+A(.,.)*10-A(1,.)*1000 is 6+210-6000. A single index picks
  // a column: -A(2)+A(.,.) is 21-2 and 21-5.
  const std::pair<const char*, Rows> cases[] = {
      {"-A", {{-1, -2, -3}, {-4, -5, -6}}},
      {"A*X", {{1, 2, 3}, {8, 10, 12}, {3, 6, 9}}},
      {"L+0*A", {{1, 10, 1}, {2, 20, 2}, {3, 30, 3}}},
      {"row(A)*100+col(A(1,2))*10+row(X)", {{233}}},
      {"A(2,3)+A(.,.)*10-A(1,.)*1000", {{-5784}}},
      {"-L(.,2)+X(2,1)+A(0,2)", {{-51}}},
      {"A(2,X)", {{4}, {5}, {6}}},
      {"recode(V,A)", {{2}, {2}, {3}, {5}}},
      {"pre(X)*10+V", {{1}, {12}, {23}, {34}}},
      {"L-mean(L)", {{-1, -10}, {0, 0}, {1, 10}}},
      {"-A(2)+A(.,.)", {{19}, {16}}},
      {"(<1,2>)*<1,10,100>'", {{1, 10, 100}, {2, 20, 200}}},
      {"<-(1),1(2)3,V>,1/(A-1)", {{1, 1, 1}, {1. / 3, 2, 0.2}}},
      {"<*,2,-1>,cum(A)", {{-1, 2, -1}, {-1, 7, -1}}},
  };
  for (const auto& [expression, expected] : cases) {
    const Outcome run = run_script(objects + "mexpr(" + expression + ",R);\nmpr(R);");
    EXPECT_TRUE(near(run.out.after("New namelist").rows(), expected, 1e-4)) << expression;
  }
}

TEST(MatrixExpressions, SayWhatIsWrong) {
  // A-5 is zero at element (2,2). cum(A) runs 3, 9 down column 3, and since it works on whole
  // columns, the message can name the column but no element.
  const std::pair<const char*, const char*> faults[] = {
      {"1/(A-5)", "Can't evaluate expression for matrix element (2,2).\nError type: division by zero."},
      {"1/(cum(A)-9)", "Can't evaluate expression for matrix column 3."},
      {"A(3,1)", "matrix indices not suitable for current object."},
      {"X(2)", "matrix indices not suitable for current object."},
      {"A(.)", "Syntax error (-21) in expression."},
      {"recode(1,V)", "matrix should have at least two columns."},
      // The command is named once before every message of the matrix language.
      {"<1(0)2,*,0>,A", "Error in command: mexpr(<1(0)2,*,0>,A,R)\nError in selection string."},
      {"<*,*,W>,A", "Error in command: mexpr(<*,*,W>,A,R)\nW not defined.\nError in selection string."},
  };
  for (const auto& [expression, message] : faults) {
    EXPECT_TRUE(run_script(objects + "mexpr(" + expression + ",R);").failed_with(message)) << expression;
  }
}

}  // namespace
}  // namespace zub::test
