// ltb and ple.

#include <algorithm>

#include "support/scratch.h"

namespace zub::test {
namespace {

/// Runs `commands` on episodes out of state 0, given as lines "start end destination weight".
Outcome run_on(const Scratch& folder, std::string_view episodes, const std::string& commands) {
  folder.write("episodes.dat", episodes);
  return folder.run(
      "nvar(dfile=episodes.dat, Ts=c1, Tf=c2, Des=c3, W<8>=c4);\n cwt=W;\n edef(org=0, des=Des, ts=Ts, "
      "tf=Tf);\n" +
      commands);
}

// Worked by hand.
TEST(ProductLimit, WritesTheTable) {
  const Scratch folder;
  const Outcome run =
      run_on(folder, "0 1 1 1\n0 2 0 1\n0 3 1 1\n0 4 0 1\n0 3.5 1 0\n", "ple(qt=2,3.5,3.7)=out;");
  EXPECT_EQ(folder.file("out").str(),
            "# SN 1. Transition: 0,1 - Product-Limit Estimation\n\n"
            "#                      Number  Number    Exposed  Survivor   Std.    Cum. \n"
            "# ID Index      Time   Events  Censored  to Risk  Function  Error    Rate \n"
            "   0     0      0.00        0        0         4  1.00000 0.00000 0.00000 \n"
            "   0     1      1.00        1        0         4  0.75000 0.21651 0.28768 \n"
            "   0     2      3.00        1        1         2  0.37500 0.28641 0.98083 \n"
            "#  0     3      4.00        0        1\n"
            "# Median Duration: 2.33\n# Duration times limited to: 3\n# Cases: 5  weighted: 4\n\n");
  EXPECT_TRUE(run.out.contains(" 1    0    1     0.5625       2.0000\n            \n"));
}

// Worked by hand. The episode that starts at 5 is at risk at 6 but not at 5.
TEST(ProductLimit, TakesLateEntriesAndCountsOtherExitsInTheNextRow) {
  const Scratch folder;
  run_on(folder, "0 5 2 1\n0 5 1 1\n5 6 1 1\n0 7 1 1\n6 6.5 0 1\n", "ple=out;");
  EXPECT_TRUE(
      folder.file("out").shows({"Transition 0 1", "0 0 0.00 0 0 3 1.00000", "0 1 5.00 1 0 3 0.66667",
                                "0 2 6.00 1 1 2 0.33333", "0 3 7.00 1 1 1 0.00000", "Transition 0 2"}));
}

TEST(ProductLimit, FractionalWeightsEndAtExactlyZero) {
  const Scratch folder;
  std::string episodes = "0 1 1 0.7\n0.5 2 1 0.3\n";
  for (int i = 0; i < 10; ++i) episodes += "0 3 1 0.1\n";
  run_on(folder, episodes, "ple=ple.out;");
  EXPECT_TRUE(
      folder.file("ple.out").contains("3.00        1        0         1  0.00000       *       * \n"));
}

// R: survival::survfit on channing.
TEST(ProductLimit, AgreesWithRUnderDelayedEntry) {
  const Scratch folder;
  folder.run(
      "nvar(dfile=channing.dat, In=c1, Out=c2, Dead=c3);\n edef(org=0, des=Dead, ts=In, tf=Out);\n ple=out;");
  EXPECT_TRUE(folder.file("out").shows(
      {"0 40 941.00 1 2 196 0.58940 0.08949 0.52864", "0 132 1192.00 1 2 4 0.05202 0.02374 2.95618"}));
}

const std::string transplants =
    "nvar(dfile=bmt.dat, Group=c1, Days=c2, Exit=c3, G1=eq(Group,1), G2=eq(Group,2), G3=eq(Group,3), All=1, "
    "No=0);\n"
    "edef(org=0, des=gt(Exit,0), ts=0, tf=Days);\n";

// Klein and Moeschberger (1997), example 7.4, and R: survival::survdiff.
TEST(RankTests, AgreeWithTheTextbook) {
  // A case counts in its first group only, so All stands for the third group; an empty group adds nothing.
  for (const std::string groups : {"G1,G2,G3", "G1,G2,All", "G1,No,G2,G3"}) {
    EXPECT_TRUE(run_script(transplants + "ple(csf, grp=" + groups + ");")
                    .out.shows({"Savage 13.8037 2 0.9990", "Breslow 16.2407 2", "Tarone-Ware 15.6529 2",
                                "Prentice 15.7260 2"}));
  }
}

TEST(ProductLimit, QuantilesAndRefusals) {
  EXPECT_TRUE(run_script(transplants + "ple(grp=G1,G2, qo=0.75,0.6);")
                  .out.shows({"G1 0.7500 119.0000", "0.6000 236.9000", "G2 0.7500 385.5000"}));
  // Lists out of range or out of order are refused by ple, which says which list is wrong.
  for (const char* qt : {"0,1", "3,2", "-1"}) {
    const Outcome run = run_script(transplants + "ple(qt=" + qt + ");");
    EXPECT_TRUE(run.failed_with("Error in qt parameter.")) << qt;
    EXPECT_TRUE(run.out.lacks("Syntax error")) << qt;
  }
  for (const char* qo : {"0.5,0.6", "0.5,0.5", "1", "0.5,0"}) {
    const Outcome run = run_script(transplants + "ple(qo=" + qo + ");");
    EXPECT_TRUE(run.failed_with("Error in qo parameter.")) << qo;
    EXPECT_TRUE(run.out.lacks("Syntax error")) << qo;
  }
  EXPECT_TRUE(run_script(transplants + "ple(qt=100,100);").succeeded());
  // qo= and qt= share one list, and the last one holds.
  const std::string both = "Warning: qo= and qt= share one list: only the last given, ";
  EXPECT_TRUE(
      run_script(transplants + "ple(qo=0.75, qt=100);").out.shows({both + "qt=, is used.", "100.0000"}));
  EXPECT_TRUE(
      run_script(transplants + "ple(qt=100, qo=0.75);").out.shows({both + "qo=, is used.", "0.7500"}));
  EXPECT_TRUE(run_script(transplants + "ple(qo=0.75);").out.lacks("share one list"));
  const Outcome one_group = run_script(transplants + "ple(csf, grp=G1);");
  EXPECT_TRUE(one_group.succeeded());
  EXPECT_TRUE(one_group.out.contains("Error: need at least two groups."));
}

// A move to another destination counts as censored: the tests of the moves to 2 are those of the same data in
// which every other move is censored. Both origins have two destinations, which share the origin's groups.
TEST(RankTests, CountMovesToOtherDestinationsAsCensored) {
  const std::string episodes =
      "nvar(noc=400, Org=case%2, Tf=1+(case*7)%13, Des=(case*5)%3, G1=lt(case%3,1), G2=1-G1);\n";
  const auto tests_of_moves_to_2 = [&](const std::string& des) {
    const Outcome run =
        run_script(episodes + "edef(org=Org, des=" + des + ", ts=0, tf=Tf);\n ple(csf, grp=G1,G2);");
    std::string found;
    for (const std::string& line : run.out.lines()) {
      const bool to_2 = line.starts_with(" 1    0   2 ") || line.starts_with(" 1    1   2 ");
      if (to_2 && line.find(')') != std::string::npos) found += line + "\n";  // a row of the tests
    }
    return found;
  };
  const std::string competing = tests_of_moves_to_2("Des");
  EXPECT_EQ(std::ranges::count(competing, '\n'), 8);
  // One origin at a time: all episodes out of the other are censored, which leaves it out of the table.
  EXPECT_EQ(competing, tests_of_moves_to_2("Org+eq(Des,2)*(2-Org)*(1-Org)") +
                           tests_of_moves_to_2("Org+eq(Des,2)*(2-Org)*Org"));
}

// The tests need only sums over the groups at each time: comparing 20 groups over 5000 event times must not
// keep a number for every time and group (800000 bytes), let alone the counts of each (3.2 MB).
TEST(RankTests, KeepNoTableOfEveryTimeByEveryGroup) {
  std::string groups;
  std::string names;
  for (int g = 1; g <= 20; ++g) {
    groups += ", G" + std::to_string(g) + "=eq(K," + std::to_string(g) + ")";
    names += (g > 1 ? "," : "") + std::string("G") + std::to_string(g);
  }
  const std::string episodes = "nvar(noc=5000, TF=case, Des=lt(rd,0.7), K=1+case%20" + groups +
                               ");\n edef(org=0, des=Des, ts=0, tf=TF);\n";
  const auto peak = [&](const std::string& options) {
    const Outcome run = run_script(episodes + "ple(" + options + "grp=" + names + ");");
    EXPECT_TRUE(run.succeeded());
    return run.out.number_after("Max memory used:");
  };
  EXPECT_LT(peak("csf, ") - peak(""), 5000 * 20 * 8);
}

// R: KMsurv::lifetab on bfeed.
TEST(LifeTable, AgreesWithR) {
  const Scratch folder;
  const Outcome run = folder.run(
      "nvar(dfile=bfeed.dat, Weeks=c1, Done=c2);\n edef(org=0, des=Done, ts=0, tf=Weeks);\n"
      "ltb(tp=0,2,3,5,7,11,17,25,37,53)=out;");
  EXPECT_TRUE(run.out.shows({"1 0 11.21 1 927 927.00", "1 table"}));
  EXPECT_TRUE(folder.file("out").shows({"11.00 14.00 449 5 446.5 148 0.33147",
                                        "11.00 14.00 0.50581 0.01659 0.02794 0.00209 0.06622 0.00533"}));
  EXPECT_TRUE(
      folder.file("out").contains("53.00        * 0.03125 0.00591       *       *       *       * \n"));
}

// Worked by hand.
TEST(LifeTable, SplitsTheDensityAmongDestinationsAndEndsWithTheLastEpisode) {
  const Scratch folder;
  run_on(folder, "0 1 1 0.1\n0 1 2 0.2\n0 1 0 0.3\n0 2 1 0.7\n", "ltb(tp=0,2,4,6, cfrac=1)=out;");
  EXPECT_TRUE(near(folder.file("out").rows(),
                   {{0, 1, 1, 0, 1.0, 0, 0.1, 0, 0.2},
                    {2, 3, 0, 0, 0.7, 0, 1, 0, 0},
                    {0, 1, 1, 0, 0.05, 0.1 / 1.7, 0.1, 0.2 / 1.7},
                    {2, 3, 0.7, 0.45826, 0.35, 1, 0, 0}},
                   1e-5));
}

TEST(LifeTable, NeedsDurationsWithinItsIntervalsThatStartAtZero) {
  const Scratch folder;
  folder.write("out", "earlier");
  EXPECT_TRUE(run_on(folder, "0 1 1 1\n", "ltb(tp=2,4)=out;").failed_with("must begin with zero"));
  EXPECT_EQ(folder.file("out").str(), "earlier");
  EXPECT_TRUE(run_on(folder, "1 2 1 1\n", "ltb(tp=0,4)=out;")
                  .out.shows({"Results are probably wrong.",
                              "Error: ltb failed: its tables need every starting "
                              "time to be zero."}));
  EXPECT_TRUE(folder.file("out").contains("# Life table."));
}

TEST(SurvivorTables, OnAFullDeviceAreNotSaidToBeWritten) {
  for (const std::string command : {"ltb(tp=0,2,4)", "ple", "ple(qt=2)"}) {
    const Scratch folder;
    const Outcome run = run_on(folder, "0 1 1 1\n0 2 0 1\n0 3 1 1\n0 4 0 1\n", command + "=/dev/full;");
    EXPECT_TRUE(run.failed_on_full_device()) << command;
  }
}

}  // namespace
}  // namespace zub::test
