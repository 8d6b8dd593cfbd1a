// Values that are to be categories are whole numbers of the size that their store holds. An infinite value,
// or one beyond that size, would be truncated to the store's limit and fall together with others there.

#include "support/scratch.h"

namespace zub::test {
namespace {

// X holds 1e30 and infinity among 1 and 2, H 1e30 and 2e30, and S 3e9 and 4e9, which 32 bits do not hold.
const std::string data =
    "nvar(noc=8, X<8>=if(eq(case,1),1e30,if(eq(case,2),1e308*10,1+case%2)),"
    " H<8>=if(eq(case,1),1e30,if(eq(case,2),2e30,1+case%2)), S<8>=if(lt(case,3),case*1e9+2e9,case%2),"
    " B=case%2, C=1+floor(case/4), T=case);\n";

constexpr std::string_view infinite_x = "Error: variable X holds 1 value that is not finite.";
constexpr std::string_view large_h = "Error: variable H holds 2 values that are too large to be categories.";
constexpr std::string_view large_s = "Error: variable S holds 2 values that are too large to be categories.";

TEST(CategoryValues, EveryCommandRefusesThoseItCannotHold) {
  struct Case {
    std::string command;
    std::string_view message;
  };
  const Case cases[] = {
      {"freq=X;", infinite_x},
      {"freq1=B,H;", large_h},
      {"freq2=H,B;", large_h},
      {"loglin(mod=A+B)=X,B;", infinite_x},
      {"loglin(mod=A+B)=H,B;", large_h},
      {"qreg=H,T;", large_h},
      {"conj=T,C,H;", large_h},
      {"segr(g=B)=H;", large_h},
      {"ndvar(D=dum(H));", large_h},
      {"npreg(opt=3, x=4, df=out)=H,T;", large_h},
      {"gdf(yl=X)=out;", infinite_x},
      {"gdf(yl=T, grp=X,C)=out;", infinite_x},
      {"seqdef=B,S;", large_s},
      {"seqdef=B,X;", infinite_x},
      {"seqpe(id=T, org=S, ts=B, tf=C, tp=0,1)=out;", large_s},
      {"psfile=p.ps;\n xplot=T,T,S;", large_s},
  };
  const Scratch scratch;
  for (const Case& c : cases) {
    const Outcome run = scratch.run(data + c.command);
    EXPECT_TRUE(run.failed_with(c.message)) << c.command;
    EXPECT_TRUE(run.out.lacks("9223372036854775807")) << c.command;
  }
}

TEST(CategoryValues, EpisodeStatesAreHeldToo) {
  const std::string episodes = data + "edef(ts=0, tf=T, org=0, des=";
  EXPECT_TRUE(
      run_script(episodes + "S);")
          .failed_with("Error: found origin (0) or destination (3e+09) state out of range in case 1."));
  EXPECT_TRUE(run_script(episodes + "X);").failed_with("state out of range in case 1."));
  EXPECT_TRUE(run_script(episodes + "B);").succeeded());
}

}  // namespace
}  // namespace zub::test
