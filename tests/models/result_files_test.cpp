// What the regression commands say of a result file that they fail to write.

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace zub::test {
namespace {

// Opening /dev/full succeeds, and a write to it fails for want of space, so each script gets past
// naming its file and fails when the results go out. Each script aims one file option of one
// command there, so that a failure points at a single writer.
TEST(ResultFiles, OnAFullDeviceAreNotSaidToBeWritten) {
  // A script must declare its variables before a command can use them, so one of these three
  // declarations is put in front of each command.
  const std::string cars = "nvar(dfile=cars.dat, Speed=c1, Dist=c2);\n";
  const std::string profiles = "nvar(dfile=profiles.dat, Rank=c1, Litter=c2, Mother=c3);\n";
  const std::string births = "nvar(dfile=birthwt.dat, LOW=c1, AGE=c2, WEIGHT=c3, SMOKE=c4);\n";
  const std::string scripts[] = {
      cars + "lsreg(df=/dev/full)=Dist,Speed;",
      cars + "lsreg(pres=/dev/full)=Dist,Speed;",
      cars + "lsreg(pcov=/dev/full)=Dist,Speed;",
      cars + "lsreg(ppar=/dev/full)=Dist,Speed;",
      cars + "l1reg(df=/dev/full)=Dist,Speed;",
      cars + "l1reg(pres=/dev/full)=Dist,Speed;",
      cars + "l1reg(pcov=/dev/full)=Dist,Speed;",
      cars + "glm(v=Dist,Speed, d=3, pcov=/dev/full);",
      cars + "glm(v=Dist,Speed, d=3, pres=/dev/full);",
      cars + "nlreg(v=Dist,Speed, ppar=/dev/full);",
      cars + "nlreg(v=Dist,Speed, pcov=/dev/full);",
      cars + "nlreg(v=Dist,Speed, pres=/dev/full);",
      profiles + "conj(ptab=/dev/full)=Rank,Litter,Mother;",
      profiles + "conj(alg=2, mxit=5, pres=/dev/full)=Rank,Litter,Mother;",
      births + "qreg(df=/dev/full)=LOW,AGE,WEIGHT,SMOKE;",
  };
  for (const std::string& script : scripts) {
    // Each script has a run of its own, so an error in one cannot hide the outcome of the next.
    const Outcome run = run_script(script);
    EXPECT_TRUE(run.failed_on_full_device()) << script;
  }
}

}  // namespace
}  // namespace zub::test
