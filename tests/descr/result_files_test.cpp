// What the descriptive commands say of a result file that they fail to write.

#include "descr/fixture.h"

namespace zub::test {
namespace {

// On Linux /dev/full can be opened, but writing to it fails for lack of space. With buffered
// output the failure may not show until the buffer is flushed or the file is closed, so a command
// has to check after that before it reports a file as written.
TEST(ResultFiles, OnAFullDeviceAreNotSaidToBeWritten) {
  // One table serves all the commands: E is a 0/1 censoring column, and L stays below U in each
  // record, as interval bounds must.
  const Table table("X=c1, Y=c2, G=c3, H=c4, F=c5, E=c6, L=c7, U=c8",
                    "1 2 1 1 10 1 0 1\n2 1 1 2 20 0 1 2\n3 4 2 1 30 1 1 3\n4 3 2 2 40 1 2 4\n"
                    "5 6 1 1 12 0 0 2\n6 5 2 2 14 1 1 3\n");
  const std::string commands[] = {
      "cov(df=/dev/full)=X,Y;",
      "freq(df=/dev/full)=G;",
      "segr(g=G, df=/dev/full)=Y;",
      "segr(g=G, ptab=/dev/full)=Y;",
      "ineq(df=/dev/full)=X;",
      "loglin(mod=A+B, w=F, ppar=/dev/full)=G,H;",
      "loglin(mod=A+B, w=F, pres=/dev/full)=G,H;",
      "loglin(mod=A+B, w=F, pcov=/dev/full)=G,H;",
      "loglin(mod=A+B, w=F, ptab=/dev/full)=G,H;",
      "lsreg1(yl=Y, cen=E, ppar=/dev/full)=X;",
      "lsreg1(yl=Y, cen=E, pres=/dev/full)=X;",
      "brr(ptab=/dev/full)=3,2;",
      "dma(opt=2, ns=1, df=/dev/full);",
      "dma(alg=6, df=/dev/full);",
      "dma(alg=6, pcf=/dev/full);",
      "npreg(x=2,4, d=2, df=/dev/full)=Y,X;",
      "npreg(opt=4, x=0, sig=0.9, d=0.1, df=/dev/full)=Y,X;",
      "spl(df=/dev/full)=X,Y;",
      "sma(gss=0.5,0.25, df=/dev/full)=X;",
      "igini(df=/dev/full, x=1,2)=L,U;",
      "iddf(opt=2, df=/dev/full)=L,U;",
      "gdf(yl=Y, cen=E)=/dev/full;",
  };
  // A command with several output options appears once for each option tested, so that one failure
  // cannot hide another.
  for (const std::string& command : commands) {
    const Outcome run = table.with(command);
    EXPECT_TRUE(run.failed_on_full_device()) << command;
  }
}

}  // namespace
}  // namespace zub::test
