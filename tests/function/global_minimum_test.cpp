// gmin and range on functions whose extremes are known in closed form.

#include "support/scratch.h"

namespace zub::test {
namespace {

TEST(Gmin, FindsTheMinimumAndTheBoxesThatHoldIt) {
  // x^2 - 2x has its minimum -1 at x = 1.
  const Outcome run = run_script("gmin(ns=1,mxit=2000,nbox=500,tolfe=1e-5,xp=0[-1,3],fmt=10.6)=fn=x*x-2*x;");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Best minimal function value -1.000000 best lower bound -1.000010",
                             "Box Acc Width Lower function bound Upper function bound", "1 2"}));
  const Numbers corners = run.out.numbers_after("1    1  x");
  ASSERT_EQ(corners.size(), 2U);
  EXPECT_NEAR(corners[0], 1, 1e-5);
  EXPECT_NEAR(corners[1], 1, 1e-5);
}

TEST(Range, MinimisesThenMaximises) {
  // x^3 - 3x over [-1.5, 2.5]: the least value -2 at x = 1, the largest 8.125 at the upper end.
  const Outcome run = run_script("range(ns=1,mxit=2000,nbox=500,xp=0[-1.5,2.5])=fn=x*x*x-3*x;");
  EXPECT_TRUE(run.out.shows({"Function minimization", "Best minimal function value -2.000000",
                             "Function maximization", "Best maximal function value 8.125000"}));
}

TEST(Gmin, SaysWhatIsWrong) {
  const std::pair<const char*, const char*> faults[] = {
      {"gmin(nbox=1,xp=0[-1,3])=fn=x*x-2*x", "Exceeded maximum number of boxes."},
      {"gmin(xp=0[-1,3])=fn=x*x,con=x-1", "Syntax error in function definition."},
      {"gmin=fn=2", "Error: function should contain at least one argument."},
      {"gmin(xp=5[-1,3])=fn=x*x", "Error in bounding box."},
      {"range(xp=0[-1,3])=fn=x/(x-1)", "Error in evaluating inclusion function."},
  };
  for (const auto& [command, message] : faults) {
    EXPECT_TRUE(run_script(std::string(command) + ";").failed_with(message)) << command;
  }
}

}  // namespace
}  // namespace zub::test
