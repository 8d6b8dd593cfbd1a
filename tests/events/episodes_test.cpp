// edef, epdat and epsdat. All expected values are worked by hand.

#include "support/scratch.h"

namespace zub::test {
namespace {

/// Two individuals: the first moves from state 0 to 1 and is censored there, the second moves from 0 to 2.
class Episodes : public testing::Test {
 protected:
  // Each call rewrites the data file and defines its nine variables before the test's commands, so
  // these can use Id to W at once. Files that the commands write stay in `folder`, where the test
  // reads them after the run.
  Outcome run(const std::string& commands) {
    // The cuts cover the awkward cases: 7 and 3 come in descending order, 12 and 12 coincide, and
    // 2 and 8 are the start and end of their own episode.
    folder.write("spells.dat", "7 1 0 1 0 10 7 3 2\n7 2 1 1 10 14 12 12 1\n9 1 0 2 2 8 2 8 0.5\n");
    return folder.run(
        "nvar(dfile=spells.dat, Id=c1, Sn=c2, Org=c3, Des=c4, Ts=c5, Tf=c6, Cut1=c7, Cut2=c8, W=c9);\n" +
        commands);
  }

  Scratch folder;
  // The parenthesis is left open so that a test can append items; each use has to close it with
  // ");".
  const std::string multi = "edef(id=Id, sn=Sn, org=Org, des=Des, ts=Ts, tf=Tf";
};

TEST_F(Episodes, TableMarksOriginsThatNobodyLeaves) {
  const Outcome result = run(multi + ",);");
  // With one episode the row can be read off the data: duration 8 - 2 = 6, start 2, end 8. The sum
  // of 2 covers the first spell only.
  EXPECT_TRUE(
      result.out.contains(" 1    0   2         1         1.00        6.00        2.00        8.00    -\n"
                          "Sum                 2         2.00\n"));
  // The only episode that starts in state 1 also ends there, so it is censored and its origin gets
  // the asterisk.
  EXPECT_TRUE(
      result.out.contains(" 2    1   1         1         1.00        4.00       10.00       14.00    *\n"));
  EXPECT_TRUE(
      result.out.shows({"Sum 3 3.00", "will be excluded", "individuals 2", "episodes 3", "Successfully"}));
}

// Type 5 variables are evaluated per piece, with `ts` as its start and `time` as its end. Twice is
// therefore ts + time: the first episode, cut at 3 and 7, gives 0 + 3 = 3, 3 + 7 = 10 and 7 + 10 =
// 17.
TEST_F(Episodes, AreCutOnlyStrictlyInsideAndReadBack) {
  const Outcome result = run(multi + ", Mid=(ts+time)/2, Twice=2*Mid, split=Cut1,Cut2);\n" +
                             "epdat(v=Twice, dzub=pieces.cf)=pieces.dat;\n epdat(noc=2)=two.dat;\n"
                             "clear;\n cf=pieces.cf;");
  EXPECT_TRUE(result.out.shows({"Number of splits 6", "Number of cases 6"}));
  // Columns three and four hold the number of pieces and the index of the piece. A piece before
  // the last ends in its own origin state, so the move to state 1 appears only in the piece from 7
  // to 10. The last episode stays whole because its cuts lie on its ends.
  EXPECT_TRUE(near(folder.file("pieces.dat").rows(), {{7, 1, 3, 1, 0, 0, 0, 3, 3},
                                                      {7, 1, 3, 2, 0, 0, 3, 7, 10},
                                                      {7, 1, 3, 3, 0, 1, 7, 10, 17},
                                                      {7, 2, 2, 1, 1, 1, 10, 12, 22},
                                                      {7, 2, 2, 2, 1, 1, 12, 14, 26},
                                                      {9, 1, 1, 1, 0, 2, 2, 8, 10}}));
  EXPECT_EQ(folder.file("two.dat").rows().size(), 2);
}

// Single episodes too: 3 pieces of the first, 2 of the second and the third whole.
TEST_F(Episodes, CountTheirPiecesWithoutIdentifiers) {
  const Outcome result = run("edef(org=0, des=Des, ts=Ts, tf=Tf, split=Cut1,Cut2);");
  // The number of splits counts pieces, not cuts: two cuts in the first episode and one in the
  // second make 3 + 2 + 1 = 6.
  EXPECT_TRUE(result.out.shows({"Number of episodes 3", "Number of splits 6", "Successfully"}));
}

TEST_F(Episodes, DescriptionNamesEveryColumnOnce) {
  // TF is also the name of the column of ending times: the description must still read back.
  const Outcome result = run("nvar(TF=Tf);\n" + multi +
                             ");\nepdat(v=TF, dzub=pieces.cf)=pieces.dat;\n"
                             "clear;\n cf=pieces.cf;\n data;");
  EXPECT_TRUE(result.succeeded());
  // Nothing is split here, so the three episodes come back as three cases.
  EXPECT_TRUE(result.out.shows({"Variable TF is described as TF2.", "Number of cases 3"}));
  EXPECT_TRUE(folder.file("pieces.cf").contains("TF2"));
}

// Starting the second spell at min(10, 9) = 9 makes it overlap the first, which ends at 10. At
// time 9 individual 7 must still count once, in state 0, and at time 10 in state 1 only.
TEST_F(Episodes, StateDistributionCountsAnIndividualOnceFromStartToBeforeEnd) {
  run("edef(id=Id, sn=Sn, org=Org, des=Des, ts=min(Ts,9), tf=Tf);\n epsdat(tp=0,2,8,9,10,14)=states.dat;");
  // After the time come the numbers in states 0 and 1, their sum, and the individuals in no
  // episode, so the last two columns add up to 2. At time 8 individual 9 has already left, because
  // an end is exclusive.
  EXPECT_TRUE(near(folder.file("states.dat").rows(), {{0, 1, 0, 1, 1},
                                                      {2, 2, 0, 2, 0},
                                                      {8, 1, 0, 1, 1},
                                                      {9, 1, 0, 1, 1},
                                                      {10, 0, 1, 1, 1},
                                                      {14, 0, 0, 0, 2}}));
}

TEST_F(Episodes, FaultyDefinitionsAreRefused) {
  // The case named in a message follows from the data. With des=1/(Sn-2)+1 the division by zero
  // occurs in case 2, where Sn is 2, while the ending time fails only in case 3, where Id is 9;
  // the earlier case is reported. A destination of 1.9 counts as state 1, so from origin 1 it
  // makes no transition.
  const std::pair<std::string, std::string> cases[] = {
      {"org=0, des=1, ts=0", "Error: need org, des, ts, and tf parameters."},
      {"org=0, des=1, ts=0, tf=Tf, id=Id", "Error: need id and sn parameters"},
      {"org=0, maxtran=0, des=1, ts=0, tf=Tf", "Syntax error: maxtran=0,des=1,ts=0 ...\n"},
      {"org=0, des=1, ts=0, tf=Unknown", "Syntax or reference error"},
      {"org=0, des=1, ts=0, tf=time", "Error: cannot use type 5 variables (type 3 operators)."},
      {"org=0, des=1, ts=Ts-1, tf=Tf", "negative starting time (-1) in case 1."},
      {"org=0, des=1, ts=Ts, tf=10", "zero or negative duration (0) in case 2."},
      {"org=0, des=1, ts=0, tf=1e300*1e300", "an ending time that is not finite (inf) in case 1."},
      {"org=0, des=1, ts=0, tf=-1e308*Tf", "an ending time that is not finite (-inf) in case 1."},
      {"org=0, des=1, ts=1e308*Tf, tf=Tf", "a starting time that is not finite (inf) in case 1."},
      {"org=0, des=1, ts=-1e300*1e300, tf=Tf", "a starting time that is not finite (-inf) in case 1."},
      {"org=0, des=1-Des, ts=0, tf=Tf", "negative origin (0) or destination (-1) state in case 3."},
      {"org=0, des=1/(Sn-2)+1, ts=0, tf=Tf/(Id-9)/(Id-9)", "can't evaluate destination state in case 2."},
      {"id=Id, sn=Sn-1, org=0, des=1, ts=0, tf=Tf", "spell number (0) less than 1 in case 1."},
      {"id=1/Ts, sn=Sn, org=0, des=1, ts=0, tf=Tf", "Error in evaluating ID variable in case 1"},
      {"org=Org, des=Des, ts=0, tf=Tf, maxtran=2", "exceeds the defined maximum (2)."},
      {"org=1, des=1.9, ts=0, tf=Tf", "Number of transitions is zero."},
      {"org=0, des=1, ts=Ts, tf=Tf, X=1/ts", "Errors in evaluating type 5 variables: 1"},
      {"org=0, des=1, ts=0, tf=Tf, X=time, split=X", "cannot use type 5 variables for episode splitting."},
      // if-then-else belongs to variable definitions; the operator if(P,Q,R) is for expressions.
      {"org=0, des=if gt(Tf,9) then 1 else 0, ts=0, tf=Tf", "Syntax or reference error"},
  };
  for (const auto& [items, message] : cases) {
    // Every definition gets a run of its own, so no failure can affect the next one.
    const Outcome result = run("edef(" + items + ");");
    EXPECT_TRUE(result.failed_with(message)) << items;
    EXPECT_TRUE(result.out.contains("Could not create new episode data."));
  }
}

TEST_F(Episodes, TakeTheOperatorIfInTheirDefinitions) {
  // The ending times 10, 14 and 8 give destinations 1, 1 and 0: two events and one censored
  // episode.
  const Outcome result = run("edef(org=0, des=if(gt(Tf,9),1,0), ts=0, tf=Tf);");
  EXPECT_TRUE(result.succeeded());
  EXPECT_TRUE(result.out.shows({"1 0 0 1", "1 0 1 2", "Successfully created new episode data."}));
}

TEST_F(Episodes, AFailedDefinitionLeavesNeitherDataNorVariables) {
  // The second `edef` fails for want of des, ts and tf, yet the episodes of the first are gone by
  // then. The final `nvar` can define X and Y as ordinary variables only if neither definition has
  // left its own behind.
  const Outcome result =
      run("ierr;\n" + multi + ", X=time);\n edef(Y=time, org=0);\n edef;\n nvar(X=1, Y=2);");
  EXPECT_TRUE(
      result.out.shows({"Deallocated episode data", "Could not create", "No episode data structure"}));
  // Leaving off the first letter catches both "Error" and "error".
  EXPECT_TRUE(result.out.after("No episode data structure").lacks("rror"));
}

TEST_F(Episodes, FollowTheWeightsAndTheirVariables) {
  // A bare `edef` prints the table for the current weights and values. The durations 10, 14 and 8
  // have mean 32/3 = 10.67; weighted by 2, 1 and 0.5 it is 38/3.5 = 10.86, and adding 1 to each
  // ending time makes it 11.86. Ending times of 0 are noticed when `ple` needs the episodes.
  const Outcome result =
      run("edef(org=0, des=1, ts=0, tf=Tf);\n cwt=W;\n edef;\n recode(Tf=Tf+1);\n edef;\n recode(Tf=0*Tf);\n "
          "ple;");
  EXPECT_TRUE(result.out.shows({"1 0 1 3 3.00 10.67", "1 0 1 3 3.50 10.86", "1 0 1 3 3.50 11.86"}));
  EXPECT_TRUE(result.failed_with("zero or negative duration (0) in case 1.\nDeallocated episode data"));
}

TEST_F(Episodes, GoWithAnyVariableThatTheyRead) {
  // Each name in the loop enters by another route: Tf through the ending time, W through a type 5
  // variable and Cut1 through the split list.
  const std::string definition = "edef(org=0, des=1, ts=0, tf=Tf+1, X=time*W, split=Cut1);\n";
  for (const std::string name : {"Tf", "W", "Cut1"}) {
    EXPECT_TRUE(run(definition + "clear=" + name + ";\n edef;").out.contains("No episode data structure"))
        << name;
  }
  // Cut2 is not read by the definition, so clearing it must leave the episodes in place.
  EXPECT_TRUE(run(definition + "clear=Cut2;\n edef;").out.contains("Single episode data."));
}

TEST(EpisodeVariables, TakeTheWeightsAndNamelistsThatHoldThemAlong) {
  const std::string definition = "nvar(noc=5, B=case, C=1);\n edef(org=0, des=1, ts=0, tf=B, Tv=time*2);\n";
  // Tv belongs to the episode data and goes with them, whether they end through `tsel`, a new
  // `edef` or the clearing of B. A namelist goes whole, even if B in it survives. The means show
  // that the weights are off: cases 3 to 5 average 4, whereas weights proportional to B would give
  // 50/12 = 4.17.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"cwt=Tv;\n tsel=gt(B,2);\n dstat;",
       {"Previously defined case weights turned off.", "Deallocated episode data", "B 3.0000 5.0000 4.0000"}},
      {"cwt=Tv;\n edef(org=0, des=1, ts=0, tf=B);\n dstat;",
       {"Previously defined case weights turned off.", "Deallocated episode data", "Successfully created",
        "B 1.0000 5.0000 3.0000"}},
      {"nlist(L=B,Tv);\n edef(org=0, des=1, ts=0, tf=B);\n dstat=L;",
       {"Removed namelist: L", "Deallocated episode data", "Successfully created",
        "Syntax error or undefined variables."}},
      {"nlist(L=Tv);\n clear=B;\n dstat=L;",
       {"Removed namelist: L", "Deallocated episode data", "Syntax error or undefined variables."}},
  };
  for (const auto& [commands, expected] : cases) {
    const Outcome run = run_script(definition + commands);
    EXPECT_TRUE(run.out.shows(expected)) << commands;
    EXPECT_TRUE(run.out.contains("End of program")) << commands;
  }
}

}  // namespace
}  // namespace zub::test
