// The estimates and tables of rate, for the parametric models, and frml.

#include <algorithm>
#include <cmath>

#include "support/scratch.h"

namespace zub::test {
namespace {

// A script that stops after its edef, so that a test can append its own commands. Time is in units
// of 100 days, which the expected constants depend on: in days, the constant of model 2 would be
// lower by ln 100.
const std::string lung =
    "nvar(dfile=lung.dat, Days=c1, Dead=c2, Female=c4, Ecog=c5);\n edef(org=0, des=Dead, ts=0, "
    "tf=Days/100);\n";
const std::string gbsg =
    "nvar(dfile=gbsg.dat, Days=c1, Ill=c2, Hormone=c3);\n edef(org=0, des=Ill, ts=0, tf=Days/1000);\n";
// The starting times are not all 0, so episodes enter late. The origin of the clock is 720 and its
// unit 120: an entry at 840 becomes ts=1.
const std::string channing =
    "nvar(dfile=channing.dat, In=c1, Out=c2, Dead=c3, Male=c4);\n"
    "edef(org=0, des=Dead, ts=(In-720)/120, tf=(Out-720)/120);\n";
// Tx depends on time and changes at Wait. Splitting there leaves each piece with a single value of
// Tx.
const std::string heart =
    "nvar(dfile=heart.dat, Days=c1, Dead=c2, Wait=c3, Age<8>=c4, Surgery=c5);\n"
    "edef(org=0, des=Dead, ts=0, tf=Days, Tx=gt(time,Wait), split=Wait);\n";
// The discrete models 20 and 21 need whole time units: weeks 1 to 4 become 1, week 5 becomes 2.
const std::string bfeed =
    "nvar(dfile=bfeed.dat, Weeks=c1, Done=c2, Smoke=c3, School=c4);\n"
    "edef(org=0, des=Done, ts=0, tf=ceil(Weeks/4));\n";
// Holds no edef, because the tests that use it define the destinations and the time unit
// differently.
const std::string bmt = "nvar(dfile=bmt.dat, Days=c2, Exit=c3, Age=c4, Fab=c5);\n";

// R: survival::survreg for the models 7, 9 and 12, glm for 2, 3, 16, 20 and 21, and optim on the textbook
// likelihoods for the others.
TEST(Rate, EstimatesAgreeWithR) {
  struct Case {
    std::string data;
    // The tail of a rate command, from the model's options through the closing parenthesis to the
    // model number. The loop puts the common options in front of it.
    std::string model;
    std::vector<std::string> expected;
  };
  const std::string competing = bmt + "edef(org=0, des=Exit, ts=0, tf=Days);\n";
  // All exits count as the one destination 1, and Exit=0 stays censored. The time unit differs
  // from that of `competing` too, so constants of the two cannot be compared.
  const std::string pooled = bmt + "edef(org=0, des=gt(Exit,0), ts=0, tf=Days/1000);\n";
  const Case cases[] = {
      {competing,
       "xa(0,1)=Fab, xa(0,2)=Age,Fab)=2",
       {"null model -735.06", "0 2 A Age 0.0133 0.0173", "-726.903"}},
      {pooled, "mix=1, xa(0,1)=Fab)=2", {"D Constant 0.840 0.209", "-72.156"}},
      {heart, "tp=0,16,90, xa(0,1)=Tx,Age)=3", {"16.0000 42 78 34", "Period-2 -4.7900 0.2373", "-491.525"}},
      {channing, "deg=2, xp=-0.7,0.3,-0.5,0.3, xa(0,1)=Male)=4", {"B Beta-2 0.345 0.096", "-237.555"}},
      {channing, "deg=2, xa(0,1)=Male)=5", {"B Beta-1 0.870 0.637", "-240.705"}},
      {channing, "xb(0,1)=Male)=6", {"B Male 0.3548 0.1716", "C Constant 0.9455 0.1157", "-240.712"}},
      {lung, "rrisk, xa(0,1)=Female,Ecog)=7", {"Female -0.4014 0.1237", "-377.813", "A Female 0.578"}},
      {pooled, "mix=1, xa(0,1)=Fab)=7", {"D Constant 1.390 0.330", "-70.800"}},
      {gbsg, "xa(0,1)=Hormone)=8", {"Hormone -0.3616 0.1248", "-551.924"}},
      {lung, "rrisk, xa(0,1)=Female,Ecog)=9", {"Female -0.4987 0.1335", "-382.836", "not available"}},
      {gbsg, "xc(0,1)=Hormone)=10", {"C Hormone -0.351 0.125", "-545.324"}},
      {lung, "xa(0,1)=Female,Ecog)=12", {"Female 0.5641 0.1536", "-394.280"}},
      {gbsg, "kgam=4, xa(0,1)=Hormone)=13", {"Hormone 0.317 0.101", "-556.190"}},
      {gbsg, "xa(0,1)=Hormone)=14", {"Hormone -0.2347 0.0846", "-545.337"}},
      {channing + "edef(org=0, des=Dead, ts=In/1200, tf=Out/1200);\n",
       "xp=1.2,-2)=14",
       {"-2.0643", "158.507"}},
      {heart, "tp=0,16,90, xa(0,1)=Age)=16", {"A 2 Period-2 -4.9301", "A 3 Age 0.0435 0.0269", "-491.606"}},
      {bfeed, "deg=2, xa(0,1)=Smoke,School)=20", {"Smoke 0.2304 0.0876", "-2094.563"}},
      {bfeed, "deg=1, xa(0,1)=Smoke)=21", {"Beta-1 -0.0278 0.0082", "-2098.222"}},
  };
  for (const auto& [data, model, expected] : cases) {
    // The tight tolerance settles the digits that are compared, and the raised iteration limit
    // leaves room to reach it.
    const Outcome run = run_script(data + "rate(tolg=1e-10, mxit=100, " + model + ";");
    EXPECT_TRUE(run.out.contains("Convergence reached"));
    EXPECT_TRUE(run.out.shows(expected));
  }
}

// The pieces keep their covariates as floats until a value needs a double. One that needs it only from the
// hundredth case on, by a shift far below the printed digits, gives the estimates of the first case above.
TEST(Rate, KeepsCovariatesThatTurnIntoDoublesHalfway) {
  // Floats near 1 lie about 1.2e-7 apart, so 1+1e-9 can only be held as a double.
  const Outcome run = run_script(
      "nvar(dfile=lung.dat, Days=c1, Dead=c2, Female=c4, Shifted<8>=c5+if(gt(case,100),1e-9,0));\n"
      "edef(org=0, des=Dead, ts=0, tf=Days/100);\n"
      "rate(tolg=1e-10, mxit=100, rrisk, xa(0,1)=Female,Shifted)=7;");
  EXPECT_TRUE(run.out.shows({"Female -0.4014 0.1237", "-377.813"}));
}

// Covariates that no piece changes are copied a column at a time for all pieces; those that edef computes
// are copied as each piece comes. The two ways give the same numbers to the last digit, also for a selection
// of the cases and with competing transitions.
TEST(Rate, CopiesCovariatesByColumnsAsByPieces) {
  // Returns the report from the maximum on, with the covariates' names and the widths of the
  // columns evened out, so that two runs can be compared as text.
  const auto estimates = [](const std::string& extra, const std::string& age, const std::string& fab) {
    const Outcome run = run_script(
        "nvar(dfile=bmt.dat, Days=c2, Exit=c3, Age=c4, Fab=c5);\n tsel=gt(Age,20);\n"
        " edef(org=0, des=Exit, ts=0, tf=Days/1000" +
        extra + ");\n rate(xa(0,1)=" + age + "," + fab + ", xa(0,2)=" + fab + ")=7;");
    std::string kept;
    for (std::string line : run.out.after("Maximum of log likelihood").lines()) {
      // These lines describe the run and not the estimates, so they may differ between the two
      // ways.
      if (line.find("memory") != std::string::npos || line.starts_with("End of program")) continue;
      for (const std::string& name : {age, fab}) {
        // Each run looks for its own names only. Searching for Age in the run that uses AgeE would
        // leave an E behind and make the texts differ.
        if (const auto at = line.find(name); at != std::string::npos) line.replace(at, name.size(), "X");
      }
      // The columns of names are as wide as the names.
      line.erase(std::unique(line.begin(), line.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
                 line.end());
      kept += line + "\n";
    }
    return kept;
  };
  const std::string by_columns = estimates("", "Age", "Fab");
  // Makes sure that the kept text holds a table row, here that of the second transition. Otherwise
  // two empty texts would pass as equal.
  EXPECT_TRUE(Text(by_columns).shows({"1 0 2 A X"}));
  EXPECT_EQ(by_columns, estimates(", AgeE=Age, FabE=Fab", "AgeE", "FabE"));
}

// Three events in ten units of time: the rate is 0.3 and its logarithm has the variance 1/3.
TEST(Rate, PrintsTheTableOfEstimates) {
  // T runs from 1 to 4, so the cases 2, 3 and 4 have events and the time at risk is 1+2+3+4 = 10.
  const Outcome run = run_script("nvar(noc=4, T=case);\n edef(org=0, des=gt(T,1), ts=0, tf=T);\n rate=2;");
  EXPECT_TRUE(run.out.contains("Changed scaling factor for log-likelihood: -0.1\n"));
  // Compared with all its spaces, unlike most output here. The values follow from the rate: ln 0.3
  // = -1.2040, the root of 1/3 is 0.5774, and their ratio is -2.0853. The blank line at the end
  // ensures that no second row follows.
  EXPECT_TRUE(run.out.contains("Idx SN Org Des MT Variable      Coeff      Error    C/Error  Signif\n" +
                               std::string(67, '-') +
                               "\n  1  1   0   1  A Constant    -1.2040     0.5774    -2.0853  0.9630\n\n"));
}

TEST(Rate, RefusesWhatAModelCannotDo) {
  // Some refusals depend on a combination: model 12 takes mix=1 alone, but not together with ni=1.
  // With deg=1000 model 5 has 1001 parameters, the coefficients and a constant, one above the
  // limit.
  const std::pair<std::string, std::string> cases[] = {
      {"rate=11", "11 not defined."},
      {"rate=1", "requires covariates."},
      {"rate(xa(0,1)=1,)=1", "number of model parameters is 0."},
      {"rate(xa(0,1)=1)=1", "number of model parameters is 0."},
      {"rate=3", "need time points/periods."},
      {"rate(tp=1,5)=16", "must begin with zero."},
      {"rate(xa(0)=Ecog)=2", "Syntax error: xa(0)=Ecog\n"},
      {"rate(xa(0,1,2)=Ecog)=2", "No transition with (org,des,sn) = (0,1,2)."},
      {"rate(xa(0,1)=Unknown)=2", "Definition contains undefined variables."},
      {"rate(deg=1, xb(0,1)=Ecog)=4", "B term variables not possible."},
      {"rate(xc(0,1)=Ecog)=7", "C term variables not possible,"},
      {"rate(xd(0,1)=Ecog)=7", "D term variables possible only with mixtures."},
      {"rate(mix=1)=13", "Gamma mixture not possible."},
      {"rate(mix=1, ni=1)=12", "Gamma mixture not possible."},
      {"rate(deg=1000)=5", "exceeded max number of parameters (1000)"},
      {"rate(xp=300)=2", "Error in function evaluation.\nCannot continue."},
  };
  for (const auto& [command, message] : cases)
    EXPECT_TRUE(run_script(lung + command + ";").failed_with(message));
}

// The estimate is ln(164 deaths / 695.22). The first Newton step from -9 has a length of about 2000.
TEST(Rate, StepsBackFromAnOverflow) {
  // At -9 the expected number of events is 695.22*exp(-9), about 0.086, against 164 observed. The
  // Newton step is (164-0.086)/0.086, about 1900, and exp overflows a double beyond about 709.
  const Outcome run = run_script(lung + "rate(xp=-9, tolg=1e-10)=2;");
  EXPECT_TRUE(
      run.out.shows({"Convergence reached", "overflow/underflow in log-likelihood", "Constant -1.4444"}));
}

// Survivor function, density and rate as the textbook formulas give them for the parameters of xp=.
TEST(RateTables, FollowTheFormulasAtTheReportedParameters) {
  // Only the rate and its integral are given for each model; the loop derives the survivor
  // function and the density from them.
  struct Case {
    std::string model;
    double rate_at_0;
    double rate_at_2;
    double cumulated_at_2;
  };
  const double e = std::exp(1);
  // For model 3 the rate is 1 up to time 1 and e up to 2, which gives 1+e. At 2 the last period
  // has already begun, hence 1/e. For model 12 the third parameter shifts the clock by exp(0) = 1,
  // so time 2 is the median: the survivor function is 0.5, the cumulated rate ln 2, and the rate
  // twice the normal density at 0.
  const Case cases[] = {
      {"xp=1,2, mix=1)=2", e, e, 2 * e},
      {"xp=0,1,-1, tp=0,1,2)=3", 1, 1 / e, 1 + e},
      {"xp=0,0.5, deg=1)=4", 1, 2, 3},
      {"xp=0,0.5, deg=1)=5", 1, e, 2 * (e - 1)},
      {"xp=0,0)=6", 1, 1, 2},
      {"xp=0,0,0.5, ni=1)=6", 2, 1 + e, 2 * e},
      {"xp=1, xa(0,1)=1,)=6", e, e, 2 * e},
      {"xp=1, xa(0,1)=1)=6", e, e, 2 * e},
      {"xp=0,1)=7", 0, e * std::pow(2, e - 1), std::pow(2, e)},
      {"xp=0,0)=8", 0, 2 / e / e, 1 - 3 / e / e},
      {"xp=0,0)=9", 0, 1.0 / 3, std::log(3)},
      {"xp=0,0,1)=10", 0, e / 3, e * std::log(3)},
      {"xp=0,0,0, ni=1)=12", 0, 0.7978845608, std::log(2)},
      {"xp=0,0,0, xc(0,1)=1)=12", 0, 0.7978845608, std::log(2)},
      {"xp=0,0)=13", 0, 1, 2},
  };
  for (const auto& [model, rate_at_0, rate, cumulated] : cases) {
    const Scratch folder;
    // Without iterations the parameters stay at those of xp=. The nine decimals of mfmt= are
    // needed for the tolerance of 1e-8 below.
    folder.run(lung + "rate(mxit=0, mfmt=14.9, prate(tab=0(2)2)=out, " + model + ";");
    const double survivor = std::exp(-cumulated);
    // The columns are table, time, survivor function, density and rate. At time 0 the survivor
    // function is 1, so density and rate coincide.
    EXPECT_TRUE(near(folder.file("out").rows(),
                     {{0, 0, 1, rate_at_0, rate_at_0}, {0, 2, survivor, rate * survivor, rate}}, 1e-8))
        << model;
  }
}

// R: survival::survreg on lung.
TEST(RateTables, ContinueTheirFilesAndSkipFaultyItems) {
  const Scratch folder;
  folder.write("b", "old\n");  // named only by items that are refused
  // The items for b fail in different ways: an end before the start, no tab, and an unknown
  // variable. The last item reaches the first one's file by another spelling, ./a, and must
  // continue it instead of replacing it.
  const Outcome run = folder.run(
      lung +
      "rate(tolg=1e-10, pres=prate.res, prate(tab=2(2)4, Female=1, Ecog=2)=a, prate(tab=2(1)1)=b, prate=b,"
      " prate(tab=0(1)3, NOSUCH=1)=b,"
      " prate(Ecog=2, Female=1, tab=6(2)7)=./a, xa(0,1)=Female,Ecog)=7;\n rate(pres=c, "
      "prate(tab=0(1)2)=d)=20;");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(
      run.out.shows({"Syntax error", "need tab parameter", "Cannot calculate generalized residuals"}));
  // The first column numbers the tables of a file: 0 for the first item, 1 for the one that
  // continues it. Both name the same covariates, in a different order.
  EXPECT_TRUE(folder.file("a").shows({"0 2.0000 0.6488 0.1920 0.2959", "1 6.0000 0.1431 0.0634 0.4433"}));
  EXPECT_EQ(folder.file("b").str(), "old\n");
  EXPECT_TRUE(folder.file("d").contains("# Calculation not possible."));
  // The episode of 306 days ends at 3.06. Its survivor function 0.368 is exp(-1.0000), with the
  // cumulated rate in the last column.
  EXPECT_TRUE(folder.file("prate.res").shows({"1 0 1 0.0000 3.0600 0.368 0.439 0.824 1.0000"}));
}

TEST(RateTables, HoldAtMostAHundredThousandRows) {
  const Scratch folder;
  folder.write("far", "old\n");
  // Both ends count, so 0(1)99999 has exactly 100000 rows and 0(1)100000 one too many. The name
  // `more` is given twice, first to a refused item and then to a good one.
  const Outcome run = folder.run(
      "nvar(noc=4, End=case);\n edef(org=0, des=1, ts=0, tf=End);\n"
      "rate(mxit=0, xp=0, prate(tab=0(1)99999)=fits, prate(tab=0(1)100000)=more, prate(tab=0(1e-3)1000)=far,"
      " prate(tab=0(0.5)1)=more)=2;");
  EXPECT_TRUE(run.succeeded());
  EXPECT_TRUE(run.out.shows({"rows in the rate table: 100001 (at most 100000).",
                             "rows in the rate table: 1000001 (at most 100000)."}));
  // With xp=0 and no iterations the rate is exp(0) = 1 and the survivor function exp(-t), which
  // prints as 0 at the last time.
  const Rows fits = folder.file("fits").rows();
  ASSERT_EQ(fits.size(), 100000);
  EXPECT_TRUE(near(fits.back(), {0, 99999, 0, 0, 1}));
  // The table has number 0, so the refused item of the same name has neither left rows in the file
  // nor used up a number.
  EXPECT_TRUE(near(folder.file("more").rows(),
                   {{0, 0, 1, 1, 1}, {0, 0.5, 0.6065, 0.6065, 1}, {0, 1, 0.3679, 0.3679, 1}}, 1e-4));
  EXPECT_EQ(folder.file("far").str(), "old\n");
}

// A covariate that equals the constant leaves the Hessian singular, so the search cannot converge.
const std::string lung_with_one =
    "nvar(dfile=lung.dat, Days=c1, Dead=c2, Female=c4, One=1);\n edef(org=0, des=Dead, ts=0, tf=Days/100);\n";
const std::string singular = "xa(0,1)=One)=2";

TEST(Rate, KeepsTheResidualFileThatItDoesNotWrite) {
  struct Case {
    std::string model;
    std::string message;
  };
  // The two reasons for writing no residuals: a model that has none, and a search that does not
  // converge.
  const Case cases[] = {
      {"xa(0,1)=Female)=1", "Cannot calculate generalized residuals; pres option ignored."},
      {singular, "Convergence not reached"},
  };
  for (const auto& [model, message] : cases) {
    const Scratch folder;
    folder.write("old.res", "old\n");
    // The same command runs once for a file that exists and once for one that does not, since the
    // first must keep its content and the second must not appear.
    const Outcome run =
        folder.run(lung_with_one + "rate(pres=old.res, " + model + ";\n rate(pres=new.res, " + model + ";");
    EXPECT_TRUE(run.succeeded()) << model;
    EXPECT_TRUE(run.out.contains(message)) << model;
    EXPECT_EQ(folder.file("old.res").str(), "old\n") << model;
    EXPECT_FALSE(folder.exists("new.res")) << model;
  }
}

TEST(Rate, NamesWhatItMakesAndWhatItSkipsWithoutConvergence) {
  const Scratch folder;
  // The first command asks for every output, the second only for tp=, and the third for nothing
  // that could be skipped, so it must give no such warning.
  const Outcome run =
      folder.run(lung_with_one + "rate(rrisk, pres=res, ppar=par, mppar=P, mplog=L, prate(tab=0(1)2)=tab, " +
                 singular + ";\n rate(tp=0,2, xa(0,1)=One)=1;\n rate(" + singular + ";");
  EXPECT_TRUE(run.succeeded());
  // Parameters and matrices are written even without convergence. P has two rows, for the constant
  // and One.
  EXPECT_TRUE(
      run.out.contains("Parameter estimates written to: par\n\nCreated matrix (mplog ): L [1,1]\n"
                       "Created matrix (mppar ): P [2,1]\n\n"
                       "Warning: rrisk, pres=, prate= not written: convergence not reached.\n"));
  EXPECT_TRUE(
      run.out.after("Warning: rrisk").contains("Warning: tp= not written: convergence not reached.\n"));
  EXPECT_TRUE(run.out.after("Warning: tp= not written").lacks("not written"));
  EXPECT_EQ(folder.file("par").rows().size(), 2U);
  EXPECT_FALSE(folder.exists("tab"));
}

// The episode from 0 to 4 is split at 1 and has one event, at its end. The estimated rate is 1/4,
// so the gradients are 0-0.25*1 = -0.25 and 1-0.25*3 = 0.25, which add up to 0. The second column
// is End, evaluated for each piece: 1 and 4.
TEST(Rate, UnitGradientsCarryTheVariablesOfTheirPiece) {
  const Scratch folder;
  folder.run(
      "nvar(noc=1, Cut=1);\n edef(org=0, des=1, ts=0, tf=4, End=tf, split=Cut);\n"
      "rate(mpgrad(v=End)=G)=2;\n mpr(G)=out;");
  EXPECT_TRUE(near(folder.file("out").rows(), {{-0.25, 1}, {0.25, 4}}));
}

TEST(Frml, AgreesWithTheBuiltInModel) {
  // fn is the Weibull log-likelihood of one piece: the log rate at tf if it ends in an event, less
  // the rate cumulated from ts to tf. Because the part before ts is taken off, the pieces of a
  // split episode add up to the whole, and frml can work on the same splits as rate.
  const Outcome run =
      run_script(heart +
                 "rate(tolg=1e-10, xa(0,1)=Surgery,Tx)=7;\n"
                 "frml(xp=-5.5,-1,0,-0.5) = xb=a0+a1*Surgery+a2*Tx, shape=exp(b0),"
                 " fn=ne(org,des)*(b0+shape*(xb+log(tf))-log(tf))-exp(shape*xb)*(tf^shape-ts^shape);");
  // Tx and a2 are the same coefficient, named by rate and by frml, so estimate, error and maximum
  // must agree.
  EXPECT_TRUE(
      run.out.shows({"Tx 0.127 0.570", "final estimates -494.340", "Using episode data 172 episode splits",
                     "a2 0.127 0.570", "final estimates -494.340"}));
  EXPECT_TRUE(run_script("frml = fn=a;").failed_with("no episode data defined."));
}

}  // namespace
}  // namespace zub::test
