// What the readers of SPSS files hold while they read: a buffer of the file, never the whole of it. The
// peak of resident memory comes from the system's own account of the running program (/proc), which also
// sees storage that the program's memory account does not.

#include <filesystem>

#include "support/scratch.h"

namespace zub::test {
namespace {

/// The peak of resident memory, in bytes, that /proc gave for the program when the script asked for it.
double peak_memory(const Outcome& run) { return run.out.number_after("VmHWM:") * 1024; }

TEST(Import, HoldsABufferOfTheFileAndNotTheFile) {
  if (!std::filesystem::exists("/proc/self/status")) GTEST_SKIP() << "the system gives no /proc";
  const Scratch folder;
  // Five variables, three with fractions: each file of 200,000 cases takes about 8 MB.
  for (const std::string cases : {"1000", "200000"}) {
    ASSERT_TRUE(folder
                    .run("nvar(noc=" + cases + ", A=case, B=case/7, C=rd, D=case%13, E=sqrt(case));\n" +
                         "wspss1=" + cases + ".sav;\nwspss=" + cases + ".por;")
                    .succeeded());
  }
  for (const std::string reader : {"rspss1", "rspss"}) {
    const std::string kind = reader == "rspss1" ? ".sav" : ".por";
    const auto peak = [&](const std::string& cases) {
      const Outcome run = folder.run(reader + "(df=out.dat)=" + cases + kind + ";\n$cat</proc/$PPID/status;");
      EXPECT_TRUE(run.succeeded()) << reader;
      return peak_memory(run);
    };
    const double file_size = static_cast<double>(std::filesystem::file_size(folder.path("200000" + kind)));
    EXPECT_LT(peak("200000") - peak("1000"), file_size / 4) << reader;
  }
}

}  // namespace
}  // namespace zub::test
