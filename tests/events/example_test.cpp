/*
 * Runs the example script on its own data through the command line in a scratch folder, then
 * checks a test statistic, two estimates and a label in the plot file.
 */
#include "support/scratch.h"

namespace zub::test {
namespace {

// R: survival::survdiff, coxph and survreg on lung.
TEST(Example, RunsAsItStands) {
  const Scratch folder;
  for (const std::string name : {"survival.cf", "lung.dat"}) {
    folder.write(name, read_file(project_path("examples/" + name)).str());
  }
  const Outcome run = folder.shell("zub cf=survival.cf");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"Log-Rank 10.008 1", "Female -0.5519 0.1677", "Female -0.4011 0.1237"}));
  EXPECT_TRUE(folder.file("survivors.ps").contains("(Women)"));
}

}  // namespace
}  // namespace zub::test
