/*
 * Evaluates functions with the evalf and evalfi commands and checks the values, gradients and
 * hessians that they print, or the message with which they fail. A 1 at the end of the command
 * asks for first derivatives and a 2 for second ones as well. The evalfi commands take and print
 * intervals, a lower and an upper bound for each quantity. Functions of data matrix variables need
 * an nvar command earlier in the same script, which makes the cases that are summed over. The last
 * test goes through the shell instead, because the depth of the stack is given on the command
 * line.
 */
#include <gtest/gtest.h>

#include "support/scratch.h"

namespace zub::test {
namespace {

// With a=2 and ab=1 the function ab^2*a is 2, its gradient ab^2 = 1 and 2*ab*a = 4, and its
// hessian 0, 2*ab = 2 and 2*a = 4. The arguments are given as ab, a but must be printed as a, ab.
TEST(Evalf, PrintsDerivativesInTheOrderOfTheNames) {
  const Outcome run = run_script("evalf2(ab=1,a=2,fmt=8.2)=p=ab^2*1e-0,fn=p*a;");
  EXPECT_TRUE(
      run.out.contains("\nFunction definition:\n"
                       "p       = ab^2*1e-0\n"
                       "fn      = p*a\n"
                       "\nArguments: a=2 ab=1\n"
                       "\n\n"
                       "    2.00    function value\n"
                       "    1.00    gradient a\n"
                       "    4.00    gradient ab\n"
                       "    0.00    hessian  a a\n"
                       "    2.00    hessian  ab a\n"
                       "    4.00    hessian  ab ab\n"));
}

TEST(Evalf, SumsOverCasesAndLevels) {
  // X is 1 to 6; A groups it as 1-4, 5-6 and B as 1-2, 3-4, 5-6.
  const std::string data = "nvar(noc=6, X=case, A=gt(X,4), B=ceil(X/2), M=mean(X));\n";
  // At a=1, fn2 sums X within B to 3, 7 and 11, and fn1 sums the squares within A to 58 and 121.
  // The factor X is that of the last case of each A group, 4 and 6.
  const std::string nested = "(a=1)=level(1=A,2=B),fn2=a*X,fn1=fn2*fn2,fn=fn1*X;";  // (9 + 49) 4 + 121 * 6
  // The first sum is 2 * 21 * 3.5 = 147. In the second, s keeps its value from case to case, so
  // the running sums 1, 3, 6, 10, 15 and 21 add up to 56. The nested function is 958*a^2, hence
  // 1916 for both derivatives.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"evalf1(a=2)=a*X*M;",
       {"sum over 6 data matrix cases", "147.0000 function value", "73.5000 gradient a"}},
      {"evalf1(a=1)=s=s+a*X,fn=s;", {"56.0000 function value", "56.0000 gradient a"}},
      {"evalf2" + nested,
       {"Level 2 defined by B", "Number of level 1 units 2", "958.0000 function value",
        "1916.0000 gradient a", "1916.0000 hessian a a"}},
      {"evalfi1" + nested, {"958.0000 958.0000 function value", "1916.0000 1916.0000 gradient a"}},
  };
  for (const auto& [command, lines] : cases) EXPECT_TRUE(run_script(data + command).out.shows(lines));
}

// A single value is an interval of no width, 3 to 3. For x from 1 to 2, x*x*y runs from 3 to 12,
// 2*x*y from 6 to 12 and x*x from 1 to 4.
TEST(Evalfi, PrintsIntervals) {
  EXPECT_TRUE(run_script("evalfi1(x=1,2,y=3)=fn=x*x*y;")
                  .out.shows({"Arguments x 1 2 y 3 3", "3.0000 12.0000 function value",
                              "6.0000 12.0000 gradient x", "1.0000 4.0000 gradient y"}));
}

TEST(Evalf, SaysWhatIsWrong) {
  const std::pair<const char*, const char*> faults[] = {
      {"evalf(x=1)", "Syntax error."},
      {"evalf(y=1,x=2)=x", "Error in scanning function arguments: y=1\n"},
      {"evalf=p=1", "Error: need an fn=... expression."},
      {"evalf=fn=p+1,p=2", "Syntax error: p=2\n"},
      {"evalf=fn=1)", "Error: definition must end with fn or con expression."},
      {"evalf=pi=3,fn=pi", "Error: pi\nParameter is reserved, already used, or not allowed."},
      {"evalf=p=f(1),fn=p", "Syntax error (-4) in expression: p=f(1).\n"},
      {"evalf=c1", "function may not contain ci references."},
      {"evalf=sum(X)", "function may not contain type 2 operators."},
      {"evalf=time", "cannot use type 5 variables"},
      {"evalf=con=1,fn=x", "using constraints requires previous function definition."},
      {"evalf=fn=x,con=x-X", "constraint function may not contain data matrix variables."},
      {"evalf=level(2=X),fn=X", "Syntax error: (2=X),fn=X\n"},
      {"evalf=level(1=Y),fn=X", "Undefined variable name in level expression."},
      {"evalf=level(1=X),fn1=1,fn=1", "multilevel function requires reference to data matrix."},
      {"evalf=level(1=X,2=X),fn1=X,fn2=X,fn=1", "Need: fn2, fn1, and fn expression."},
      {"evalf=log(2-X)", "Can't evaluate function or derivatives.\nError type: argument of log"},
      {"evalf=(1-X)^0.5", "Error type: negative base with a fractional or differentiated exponent."},
      {"evalf2(x=2)=(1-x)^0.5", "Error type: negative base with a fractional or differentiated exponent."},
      {"evalfi2=x", "cannot calculate inclusion functions for second derivatives."},
      {"evalfi(x=2,1)=x", "Error in argument intervals."},
      {"evalfi=x^2", "not allowed in interval expression."},
      {"evalfi1=cos(x)", "not allowed in interval expression."},
      {"evalfi1(x=-1,2)=log(x)", "division by zero."},
  };
  for (const auto& [command, message] : faults) {
    // X is 1 and 2, so log(2-X) and (1-X)^0.5 fail at the second case, with the argument 0 and the
    // base -1.
    EXPECT_TRUE(run_script("nvar(noc=2, X=case);\n" + std::string(command) + ";").failed_with(message))
        << command;
  }
}

// Both operands of x+y are on the stack before they are added, so a depth of 1 is too small and 2
// is just enough.
TEST(Evalf, TheDerivativeStackHasTheDepthThatWasAskedFor) {
  const Scratch scratch;
  EXPECT_TRUE(
      scratch.shell("zub maxstd=1 'evalf1=x+y'").failed_with("insufficient stack space for derivatives."));
  EXPECT_TRUE(scratch.shell("zub maxstd=2 'evalf1=x+y'").succeeded());
}

}  // namespace
}  // namespace zub::test
