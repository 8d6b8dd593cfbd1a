// The progress counters on standard error, with the program run as a process.

#include <cstdlib>
#include <string>

#include "support/scratch.h"

namespace zub::test {
namespace {

/// Commands with counters of each kind: records read and written, components of a graph of 1200 nodes in
/// 600 pairs, and sequences searched.
const std::string counted =
    "nvar(dfile=n.dat, X=c1);\n"
    "pdata=o.dat;\n"
    "clear;\n"
    "nvar(noc=1200, I<8>=case, J<8>=case-1+2*(case%2), V<8>=1, S0=1, S1=2);\n"
    "gdd(gt=1)=I,J,V;\n"
    "gcon=components.out;\n"
    "seqdef=S0,,S1;\n"
    "seqpm(ps=[1,2])=patterns.out;\n";

std::string numbers(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += std::to_string(i) + "\n";
  return lines;
}

TEST(ProgressCounter, WritesOnlyTheFinalCountWhereStandardErrorIsNoTerminal) {
  const Scratch folder;
  folder.write("n.dat", numbers(2500));
  const Outcome run = folder.run(counted);
  ASSERT_TRUE(run.succeeded());
  const std::string lines = "\n" + run.err.str();
  for (const char* line : {"\nRead records:    2500\n", "\nRecords written:    2500\n",
                           "\nComponent:     600\n", "\nDone:    1200\n"}) {
    EXPECT_NE(lines.find(line), std::string::npos) << line << lines;
  }
  EXPECT_TRUE(run.err.lacks("\r"));
  EXPECT_TRUE(run.err.lacks("1000"));
}

TEST(ProgressCounter, OverwritesItsLineOnATerminal) {
  if (std::system("script -qec true /dev/null >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  const Scratch folder;
  folder.write("n.dat", numbers(2500));
  folder.write("counted.cf", counted);
  const Outcome run = folder.shell("script -qec 'zub cf=counted.cf' /dev/null");
  for (const char* steps :
       {"Read records:    1000     \rRead records:    2000     \rRead records:    2500",
        "Component:       1     \rComponent:       2     \r", "Done:     100     \rDone:     200     \r"}) {
    EXPECT_TRUE(run.out.contains(steps)) << steps;
  }
}

}  // namespace
}  // namespace zub::test
