// The matrix commands on intervals, with results worked by hand: the intervals [0,2] and [1,3] spread
// evenly give the distribution function 0, 1/4, 3/4, 1 at their bounds.

#include "support/scratch.h"

namespace zub::test {
namespace {

// The commands must leave their answer in R and come without a final semicolon, which is added
// here. The rows are read from the text after the title Result, printed with 15 decimals so that
// 11/6 is not cut short.
Rows result_of(const std::string& commands) {
  return run_script("mfmt=-24.15;\n" + commands + ";\n mpr(R,Result);").out.after("Result").rows();
}

TEST(IntervalMatrixCommands, Compute) {
  // At T = 1 no interval has ended (F1 = 0), both have begun (F2 = 1), and [0,2] alone gives F3 =
  // 1/2 * 1/2 = 0.25. midf2 averages the values from the lower bound on: from 1 on, (0.75 + 0.625)
  // / 0.75 = 11/6.
  const std::pair<std::string, Rows> table[] = {
      {"midf(<0,1>,<2,3>,T,F1,F2,F3);\n mcath(T,F1,F2,F3,R)",
       {{0, 0, 0.5, 0}, {1, 0, 1, 0.25}, {2, 0.5, 1, 0.75}, {3, 1, 1, 1}}},
      {"midf(<2,1>,<0,3>,T,F1,F2,F3);\n mcath(T,F1,F2,F3,R)",  // [2,0] is taken as [0,2]
       {{0, 0, 0.5, 0}, {1, 0, 1, 0.25}, {2, 0.5, 1, 0.75}, {3, 1, 1, 1}}},
      {"midf1(<0,1>,<2,3>,R)", {{0}, {0.25}}},
      {"midf2(<0,1>,<2,3>,R)", {{1.5}, {11.0 / 6}}},
      {"midf2(0,2,R)", {{1}}},
      {"midf3(<0,1>,<2,3>,R1,R2);\n mcath(R1,R2,R)", {{0.5, 2}, {1, 2.5}}},
      {"midf3(<1,1>,<1,3>,R1,R2);\n mcath(R1,R2,R)", {{1, 1}, {1, 2}}},
  };
  for (const auto& [commands, expected] : table) EXPECT_TRUE(near(result_of(commands), expected)) << commands;
}

TEST(IntervalMatrixCommands, RefuseUnfitBounds) {
  // Unlike midf, midf2 and midf3 refuse a reversed interval such as [3,0]. Width 0 is refused by
  // midf and midf1, but midf3 takes [1,1] above.
  const std::pair<const char*, const char*> faults[] = {
      {"midf(<0,1>,<2,3,4>,T,F1,F2,F3)", "Error: required equal number of rows."},
      {"midf(<0,1>,<0,3>,T,F1,F2,F3)", "Error: need positive interval width."},
      {"midf(<0,1>',<2,3>',T,F1,F2,F3)", "Error: column vector required."},
      {"midf1(<0,1>,<0,3>,R)", "Error: need positive interval width."},
      {"midf2(<3,1>,<0,3>,R)", "Error: need positive interval width."},
      {"midf3(<3,1>,<0,3>,R1,R2)", "Error: need positive interval width."},
  };
  for (const auto& [command, message] : faults) {
    const Outcome run = run_script(std::string(command) + ";");
    EXPECT_TRUE(run.failed_with(message)) << command;
    EXPECT_TRUE(run.out.contains(std::string("Error in command: ") + command)) << command;
  }
}

}  // namespace
}  // namespace zub::test
