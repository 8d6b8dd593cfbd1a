/*
 * Runs int commands in scripts, where niset sets the method and the tolerances for the integrals
 * after it, and checks the printed results and messages.
 */
#include "support/scratch.h"

namespace zub::test {
namespace {

TEST(Int, ReportsTheMethodAndTheResult) {
  // The integrals are 1/3, 2/3 and 12. The square root is steep at 0, so QNG misses the tolerance
  // 1e-9 even with its largest rule of 87 points.
  const Outcome run = run_script(
      "int(xy=0,1, fmt=10.6)=fn=x*x;\n"
      "niset(rerr=1e-9, aerr=0)=1;\n int(xy=0,1, fmt=6.3)=fn=sqrt(x);\n"
      "niset=5;\n int(xy=0,2, fmt=10.4)=fn=6*a;");
  EXPECT_TRUE(
      run.out.shows({"Method 1 QNG", "Absolute error", "Approximation: 0.333333", "function calls: 21",
                     "Approximation: 0.667 not successful", "function calls: 87",
                     "method 5 Relative error: 0.0001 0.0001", "Approximation: 12.0000"}));
}

TEST(Int, TheFunctionMayItselfIntegrate) {
  // The inner integral is x^2, which leaves x to integrate from 1 to 3.
  const Outcome run = run_script("niset=4;\n int(xy=1,3, fmt=10.4)=fn=int(0,x,2*t)/x;");
  EXPECT_TRUE(run.out.shows({"Approximation: 4.0000"}));
}

TEST(Int, Errors) {
  const std::pair<const char*, const char*> cases[] = {
      {"int(xy=1,1)=fn=x*x;", "need a valid integration interval"},
      {"int=fn=x*x;", "need a valid integration interval"},
      {"int(xy=0,1)=fn=x*y;", "exactly one argument"},
      {"int(xy=-1,1)=fn=sqrt(x);", "Error in function evaluation."},
      {"niset=6;", "Syntax error."},
      {"niset(rerr=0)=3;", "Syntax error."},
  };
  for (const auto& [script, message] : cases) EXPECT_TRUE(run_script(script).failed_with(message)) << script;
}

}  // namespace
}  // namespace zub::test
