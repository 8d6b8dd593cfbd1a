// The Cox model, its baseline rate and its test of fit.

#include "support/scratch.h"

namespace zub::test {
namespace {

const std::string lung =
    "nvar(dfile=lung.dat, Days=c1, Dead=c2, Age=c3, Female=c4, Ecog=c5, W<8>=c6, Male=1-Female);\n"
    "edef(org=0, des=Dead, ts=0, tf=Days);\n";
const std::string heart = "nvar(dfile=heart.dat, Days=c1, Dead=c2, Wait=c3, Age<8>=c4, Far<8>=Age+20000);\n";

// R: survival::coxph(ties = "breslow") and survfit.
TEST(Cox, AgreesWithR) {
  const Scratch folder;
  const Outcome run = folder.run(
      lung +
      "rate(tolg=1e-10, tp=0,163,353,5000, prate(Age=60, Female=1, Ecog=1)=out, xa(0,1)=Age,Female,Ecog)=1;\n"
      "cwt=W;\n rate(tolg=1e-10, grp=Male,Female, xa(0,1)=Age,Ecog)=1;");
  EXPECT_TRUE(run.out.shows({"Female -0.5519 0.1677", "final estimates -729.489", "1 0 1 5.396 6 0.506",
                             "Stratified with 2 groups", "Ecog 0.5322 0.1071", "final estimates -704.772"}));
  EXPECT_TRUE(folder.file("out").shows({"0 0.0000 0.0000 0.0000 227.0000 1.0000 0.0000",
                                        "0 11.0000 3.0000 0.0000 226.0000 0.9887 0.0113",
                                        "0 705.0000 1.0000 16.0000 0.2358 1.4449"}));
}

// R: coxph on the heart data in counting-process form. The pieces that epdat writes are that form.
TEST(Cox, TimeDependentCovariatesEqualDelayedEntry) {
  const std::string definition =
      "edef(org=0, des=Dead, ts=0, tf=Days, Tx=gt(time,Wait), TxAge<8>[12.4]=Tx*Age";
  const std::string model = "rate(tolg=1e-10, xa(0,1)=Far,TxAge)=1;\n";
  const Outcome run = run_script(heart + definition + ");\n" + model + definition + ", split=Wait);\n" +
                                 "epdat(v=Age,TxAge)=pieces;\n clear;\n"
                                 "nvar(dfile=pieces, Des=c6, Ts=c7, Tf=c8, Far<8>=c9+20000, TxAge<8>=c10);\n"
                                 "edef(org=0, des=Des, ts=Ts, tf=Tf);\n" +
                                 model);
  EXPECT_TRUE(run.out.shows({"Far 0.0133 0.0172", "TxAge 0.0403 0.0281", "final estimates -294.715",
                             "Far 0.0133 0.0172", "TxAge 0.0403 0.0281", "final estimates -294.715"}));
}

// Worked by hand: the risk set at time 1 is two cases with x = 0, whatever came or went with x = 1.
TEST(Cox, ALargeRiskThatLeavesDoesNotWipeOutTheOthers) {
  const Scratch folder;
  folder.write("episodes", "0 1 1 0\n0 3 0 0\n1 2 1 1\n");
  folder.run(
      "nvar(dfile=episodes, Ts=c1, Tf=c2, Des=c3, X=c4);\n edef(org=0, des=Des, ts=Ts, tf=Tf);\n"
      "rate(mxit=0, xp=40, prate=out, xa(0,1)=X)=1;");
  EXPECT_TRUE(folder.file("out").shows({"0 1.0000 1.0000 0.0000 2.0000 0.6065 0.5000"}));
}

TEST(Cox, ATransitionWithoutCovariatesAddsItsNullLikelihood) {
  const Outcome run = run_script(
      "nvar(dfile=bmt.dat, Days=c2, Exit=c3, Fab=c5);\n edef(org=0, des=Exit, ts=0, tf=Days);\n"
      "rate(tp=0,100, xa(0,2)=Fab)=1;\n rate(xa(0,1)=Fab, xa(0,2)=Fab)=1;");
  EXPECT_EQ(run.out.number_after("(starting values):"),
            run.out.after("Goodness-of-fit").number_after("(starting values):"));
  EXPECT_TRUE(run.out.contains(" 1    0    1          ---     0      ---\n"));
}

// Worked by hand: at time t the risk sum is that of 2^(t x) over the cases with x = 1, 0, 1 that are left.
// R: coxph(ties = "breslow") per spell of survival's cgd with coxph.detail summed by period. In the first
// period of spell 2 all at risk have Treat 0 (the risk sets at days 22, 26 and 65 hold placebo cases only),
// so that period's information matrix has rank 1 and the spell has no statistic.
TEST(Cox, APeriodInWhichACovariateDoesNotVaryHasNoTerm) {
  const Scratch folder;
  const Outcome run = folder.run(
      "nvar(dfile=cgd.dat, Id=c1, Spell=c2, Start=c3, Stop=c4, Status=c5, Treat=c6, Age10<8>=c7/10);\n"
      "edef(org=0, des=Status, ts=Start, tf=Stop, id=Id, sn=Spell);\n"
      "rate(tolg=1e-10, tp=0,100,200, prot=fit.out, xa(0,1,1)=Treat,Age10, xa(0,1,2)=Treat,Age10,"
      " xa(0,1,3)=Treat,Age10)=1;");
  EXPECT_TRUE(run.out.shows(
      {"1 0 1 6.0134 4 0.8019", " 2    0    1          ---     4      ---", "3 0 1 0.2811 2 0.1311"}));
  EXPECT_TRUE(folder.file("fit.out").shows({"SN=2", "Time period: 1", "Rank of V: 1", "TStat not calculated",
                                            "Time period: 2", "Rank of V: 2", "SN=3"}));
}

TEST(Cox, BaselineFollowsTimeDependentCovariates) {
  const Scratch folder;
  folder.run(
      "nvar(noc=3, T=case, X=case%2);\n edef(org=0, des=1, ts=0, tf=T, Z<8>=X*time*log(2));\n"
      "rate(mxit=0, xp=1, prate=out, xa(0,1)=Z)=1;");
  EXPECT_TRUE(near(folder.file("out").column(6), {0, 0.2, 0.4, 0.525}));
}

TEST(Cox, EvaluatesType5CovariatesForThoseAtRiskOnly) {
  const std::string data = "nvar(noc=20, T=case, X=case%3);\n edef(org=0, des=1, ts=T/2, tf=T, Z=";
  EXPECT_TRUE(run_script(data + "X*log(time-ts));\n rate(xa(0,1)=Z)=1;").out.contains("Convergence reached"));
  EXPECT_TRUE(run_script(data + "X/(time-tf+1));\n rate(xa(0,1)=Z)=1;").failed_with("Cannot continue."));
}

}  // namespace
}  // namespace zub::test
