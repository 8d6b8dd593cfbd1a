// What the readers of other programs' files and of archives say of a file that they fail to write.

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace zub::test {
namespace {

TEST(ResultFiles, OnAFullDeviceAreNotSaidToBeWritten) {
  const std::string scripts[] = {
      "rstata(df=/dev/full)=labels.dta;",
      "rstata(df=rows.dat, dvar=/dev/full)=labels.dta;",
      "rspss(df=/dev/full)=spss-small.por;",
      "rspss(df=rows.dat, dvar=/dev/full)=spss-small.por;",
      "rspss1(df=/dev/full)=spss-small.sav;",
      "rspss1(df=rows.dat, dvar=/dev/full)=spss-small.sav;",
      "arcvc(df=/dev/full)=quake-vars.txt;",
      "# quakes.arc describes quakes.zoo\narcd=quakes.arc;\narcv=/dev/full;",
  };
  for (const std::string& script : scripts) {
    const Outcome run = run_script(script);
    EXPECT_TRUE(run.failed_on_full_device("written to: /dev/full")) << script;
  }
  const Outcome archive =
      run_script("rspss(df=rows.dat, dvar=vars.txt, arcd(vdf=vars.txt)=/dev/full)=spss-small.por;");
  EXPECT_TRUE(archive.failed_on_full_device("Added info"));
}

}  // namespace
}  // namespace zub::test
