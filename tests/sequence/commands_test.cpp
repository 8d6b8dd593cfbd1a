// All expected records are counted by hand from the four sequences below.

#include "support/scratch.h"

namespace zub::test {
namespace {

// A test may run the program several times in its folder. Each run is a new process, so only files
// carry over from one to the next.
class Sequences : public testing::Test {
 protected:
  // S0 to S6 are the first seven columns and V is the eighth. The value -1 means no state, so case
  // 3 has none at all. The sequence structure is defined before `commands`, which must bring their
  // own semicolons.
  Outcome run(const std::string& commands) {
    scratch.write("s.dat",
                  " 2  2 -1 -1  3 -1  3  10\n"
                  " 1  1  2  2  3 -1 -1  20\n"
                  "-1 -1 -1 -1 -1 -1 -1  30\n"
                  "-1  1  2  1  2  2  2  40\n");
    return scratch.run("nvar(dfile=s.dat, S{0,6}=c1, V(a label)=c8);\nseqdef=S0,,S6;\n" + commands);
  }

  /// The records that a command writes to the file "out".
  Rows records(const std::string& command) {
    // The file name and semicolon are put after the last command, so `command` may hold several
    // with the earlier ones complete. EXPECT is used since ASSERT can't stand in a function that
    // returns a value.
    EXPECT_TRUE(run(command + "=out;").succeeded());
    return scratch.file("out").rows();
  }

  Scratch scratch;
};

TEST_F(Sequences, AreDescribedCaseByCase) {
  // Case 1 runs from 0 to 6 with 3 missing times in 2 gaps, the shortest 1 and the longest 2 long.
  // The missing times at the end of case 2 are no gap, so its length is 5.
  EXPECT_TRUE(
      near(records("seqlg(sel=lt(V,35),v=V)"),
           {{1, 0, 6, 7, 3, 1, 2, 2, 10}, {2, 0, 4, 5, 0, 0, 0, 0, 20}, {3, -1, -1, 0, 0, 0, 0, 0, 30}}));
  // Case 1 has length 7, 2 different states and 4 changes, counting those into and out of gaps.
  // Then come the times spent in states 1, 2, 3 and in gaps, 0, 2, 2, 3, and the number of
  // stretches of each, 0, 1, 2, 2. Case 3 gets no record.
  EXPECT_TRUE(near(records("seqgc"), {{1, 7, 2, 4, 0, 2, 2, 3, 0, 1, 2, 2},
                                      {2, 5, 3, 2, 2, 2, 1, 0, 1, 1, 1, 0},
                                      {4, 6, 2, 3, 2, 4, 0, 0, 2, 2, 0, 0}}));
  // Each time has one 0/1 column per state. Case 1 is in 2 at time 0 and in 3 at time 4. Cases 3
  // and 4 have no state at time 0 and are left out here.
  EXPECT_TRUE(near(records("seqsi(m=2,tp=0,4)"), {{1, 0, 1, 0, 0, 0, 1}, {2, 1, 0, 0, 0, 0, 1}}));
  // Cases 2, 3 and 4 are selected, but case 3 has no state to describe.
  EXPECT_TRUE(run("seqgc(sel=gt(V,15))=out;").out.shows({"Number of selected cases 3", "2 records written"}));
}

TEST_F(Sequences, AreDescribedOverTime) {
  // At time 1 the states are 2, 1, none and 1: two in state 1, one in state 2, 3 valid and 1
  // missing of 4.
  EXPECT_TRUE(near(records("seqsd").at(1), {1, 2, 1, 0, 3, 1, 4}));
  // Shares of 2/3 and 1/3 give the entropy 0.2703 + 0.3662 = 0.6365, in natural logarithms.
  EXPECT_TRUE(near(records("seqen").at(1), {1, 3, 0.6365}));
  // From time 2 to 3 case 2 stays in state 2 and case 4 goes from 2 to 1, so each of these moves
  // gets 0.5.
  EXPECT_TRUE(near(records("seqtp").at(2), {2, 2, 0, 0, 0, 0, 0.5, 0.5, 0, 0, 0, 0, 0, 0, 0.5}));
  // The change from 1 to 2 happens once in case 2 and twice in case 4. Case 1 goes from 2 to 3
  // across a gap, which does not count.
  EXPECT_TRUE(near(records("seqev"), {{1, 2, 3}, {2, 1, 1}, {2, 3, 1}}));
  EXPECT_TRUE(near(records("seqevd").at(3), {4, 2, 1, 0, 1, 2}));
}

TEST_F(Sequences, BecomePersonPeriods) {
  // The state changes from 1 to 2 at time 2 in cases 2 and 4, and again at time 4 in case 4. The
  // column for [V] is the time less V, as in 2 - 20 = -18.
  EXPECT_TRUE(near(records("seqmd(ev=[1,1,2],tp=2,4,xe=[V],[1,2,1,1])"), {{2, 2, 1, 1, 0, -18, 0, -1, 0, 0},
                                                                          {4, 2, 1, 1, 0, -38, 0, -1, 0, 0},
                                                                          {4, 4, 1, 0, 1, -36, 1, 3, 0, 1}}));
}

TEST_F(Sequences, GoToEpisodesAndBack) {
  // A record holds the state before and after a change and the times it spans. The last stretch,
  // from 4 to 6, ends with the data and so keeps state 2 on both sides.
  EXPECT_TRUE(near(
      records("seqpd(m=4,sel=eq(V,40))"),
      {{4, 1, -1, 1, 0, 1}, {4, 2, 1, 2, 1, 2}, {4, 3, 2, 1, 2, 3}, {4, 4, 1, 2, 3, 4}, {4, 5, 2, 2, 4, 6}}));
  // The episodes go to e.dat with their description in e.cf, and after `clear` only these files
  // are left to rebuild the sequences. Time 6 is not asked for, so a row has six states.
  const Rows back =
      records("seqpd(m=4,dzub=e.cf)=e.dat;\nclear;\ncf=e.cf;\nseqpe(id=CASE,org=ORG,ts=TS,tf=TF,tp=0(1)5)");
  EXPECT_TRUE(near(back.at(1), {2, 1, 1, 2, 2, 3, -1}));
  EXPECT_TRUE(near(back.at(3), {4, -1, 1, 2, 1, 2, 2}));
}

TEST_F(Sequences, AreMatched) {
  // Missing times are cut out first, so case 1 is 2,2,3,3. It shares 2,2,3 with 1,1,2,2,3 of case
  // 2, which leaves 5 + 4 - 2 * 3 = 3 steps of cost 1.
  EXPECT_TRUE(near(records("seqm(sm=1,v=V)"),
                   {{2, 1, 5, 4, 3, 20, 10}, {4, 1, 6, 4, 6, 40, 10}, {4, 2, 6, 5, 3, 40, 20}}));
  EXPECT_TRUE(near(records("seqm(rr=1,s=1)"), {{4, 2, 5, 5, 0, 2, 2, 2, 2, -1, -1}}));
  EXPECT_TRUE(near(records("seqm(sm=1,2,cn=2,3,s=2)").at(0), {1, 2, 1, 2, 2, 3, -1, -1, -1, -1, -1}));
  // Each case is compared with its own second sequence, S1 to S4. Case 2 only loses S0, one step
  // of 0.25, and case 4 loses two states, 0.5.
  EXPECT_TRUE(
      near(records("seqdef(sn=2)=S1,,S4;\nseqm(m=2,sn=1,2,icost=0.25)"), {{2, 5, 4, 0.25}, {4, 6, 4, 0.5}}));
  // The lone 2 at S2 in case 4 does not match [2,+], so only the run of 2 at its end counts.
  EXPECT_TRUE(near(records("seqpm(ps=[1,2],[2,+])"), {{2, 5, 1, 1}, {4, 6, 2, 1}}));

  EXPECT_TRUE(run("seqm(icost=1,0.5,df=test,tst=1,2,3)=out;").succeeded());
  EXPECT_TRUE(
      scratch.file("test").shows({"alpha=1, beta=0.5", "Initial F matrix", "Sequence A (case number 4)",
                                  "1 2 1 2 2 2", "D Matrix", "6 2 | 3.50 2.50"}));
}

TEST_F(Sequences, WriteVariablesWithoutAFormatWithTheFewestDigitsThatReadBack) {
  // 10/3 as a float32, as numpy's repr writes it.
  EXPECT_TRUE(run("recode(V=V/3);\nseqlg(v=V)=out;").succeeded());
  // The text is compared, since a comparison of numbers within a tolerance would not notice a
  // digit too many or too few.
  EXPECT_TRUE(scratch.file("out").contains(" 2 3.3333333 \n")) << scratch.file("out").str();
}

TEST_F(Sequences, EveryDescriptionReadsItsFileBack) {
  // Each entry stops inside its brackets, after "(" or a comma, because the script adds the last
  // options and closes them.
  for (const std::string command :
       {"seqlg(", "seqgc(", "seqsd(", "seqen(", "seqsi(tp=1,2,", "seqpd(", "seqpd(m=2,", "seqpd(m=3,",
        "seqevd(", "seqmd(ev=[1,1,2],xe=[V],[1,2,1,1],", "seqm(s=2,", "seqm(cn=2,4,s=1,", "seqm(cn=2,s=2,",
        "seqm(m=2,sn=1,2,icost=0.25,", "seqm(m=2,sn=1,2,s=1,", "seqpm(ps=[1],"}) {
    // The command writes its records to "out" and their description to d.cf. After `clear` the
    // program has to read "out" through d.cf alone, and "back" must then hold the same rows.
    const std::string script =
        "seqdef(sn=2)=S1,,S4;\n" + command + "v=V,dzub=d.cf)=out;\nclear;\ncf=d.cf;\npdata=back;";
    EXPECT_TRUE(run(script).succeeded());
    EXPECT_TRUE(near(scratch.file("back").rows(), scratch.file("out").rows())) << command;
  }
}

TEST_F(Sequences, FaultyRequestsAreRefused) {
  // Some cases depend on the data. With m=2 the times of case 1 are S1 = 2 and S3 = -1, which do
  // not ascend. S0 holds only the states 1 and 2, so its state space differs from that of S0 to
  // S6.
  const std::pair<const char*, const char*> cases[] = {
      {"seqdef(sn=101)=S0;", "range of sequence data structures is: 1 - 100"},
      {"seqdef(m=2)=S0,S1,S2,S3;", "Error in case 1: need ascending event times."},
      {"seqdef(rc=1[9])=S0;", "unknown states in recode option"},
      {"seqdef(rc=-1[1,2])=S0;", "cannot find any valid states"},
      {"seqsd(sel=0)=out;", "Error: no cases selected."},
      {"seqdel;\nseqlg=out;", "Error: no sequence data defined."},
      {"tsel=V;\nseqlg(sn=1)=out;", "sequence data structure 1 not defined"},
      {"seqmd(ev=[1,3,1]);", "number of events is zero"},
      {"seqmd(ev=[1,1,2],tp=0,1);", "Max range is: 1 -- 6"},
      {"seqm(cn=5)=out;", "inconsistent with number of cases (= 4)"},
      {"seqdef(sn=2)=S0;\nseqm(m=2,sn=1,2)=out;", "must have identical state space"},
      {"seqx;", "Unknown command: seqx"},
  };
  for (const auto& [commands, message] : cases) EXPECT_TRUE(run(commands).failed_with(message));
}

TEST(SequenceStructure, PairsRecodingAndChangedVariables) {
  const Scratch scratch;
  const Outcome run = scratch.run(R"(
      nvar(noc=1, A<5>=case, TA=2, B=3*case, TB=4, C=2*case, TC=5);
      seqdef(m=2, rc=1[2,3])=A,,TC;
      seqdef(m=2)=A,,TC;
      recode(A=70000*case);
      seqpd=out;
      seq;)");
  EXPECT_TRUE(run.out.contains(" 1[2,3]\n"));
  EXPECT_TRUE(run.out.contains(" 2 3 70000\n"));
  // A holds from time 2 until B at 4 and C at 5, so times 2 to 5 read 70000, 70000, 3, 2. The
  // states are thus taken from the variables as they are when the command runs, not as they were
  // at `seqdef`.
  EXPECT_TRUE(near(scratch.file("out").rows(), {{1, 70000, 70000, 3, 2}}));
}

// States that begin at times up to 1e9 are described from their stretches, with no storage along the axis.
TEST(SequenceStructure, OfPairsDescribesLongTimeAxesCaseByCase) {
  const Scratch scratch;
  scratch.write("p.dat",
                " 1 0 -1 500000000  2 1000000000\n"
                " 2 0  2        10  1  999999990\n"
                "-1 0 -1         7 -1 1000000000\n");
  const Outcome run = scratch.run(
      "nvar(dfile=p.dat, A=c1, TA<5>=c2, B=c3, TB<5>=c4, C=c5, TC<5>=c6);\n seqdef(m=2)=A,,TC;\n"
      "seqlg=lg;\n seqgc=gc;\n seqsi(tp=0,500000000,1000000000)=si;");
  ASSERT_TRUE(run.succeeded());
  EXPECT_TRUE(near(scratch.file("lg").rows(), {{1, 0, 1e9, 1e9 + 1, 5e8, 5e8, 5e8, 1},
                                               {2, 0, 999999990, 999999991, 0, 0, 0, 0},
                                               {3, -1, -1, 0, 0, 0, 0, 0}}));
  // Case 2 has state 2 at time 0 and again at 10. The two join into one stretch of 999999990
  // times, with a single change at its end.
  EXPECT_TRUE(near(scratch.file("gc").rows(), {{1, 1e9 + 1, 2, 2, 5e8, 1, 5e8, 1, 1, 1},
                                               {2, 999999991, 2, 1, 1, 999999990, 0, 1, 1, 0}}));
  EXPECT_TRUE(
      near(scratch.file("si").rows(), {{1, 1, 0, 0, 0, 0, 1}, {2, 0, 1, 0, 1, 0, 0}, {3, 0, 0, 0, 0, 0, 0}}));
  // The axis has 1e9 + 1 points, a hundred times this limit.
  EXPECT_LT(run.out.number_after("Max memory used:"), 1e7);
}

// /dev/full opens like any file and refuses what is written to it. With buffered output that may
// show only at the flush or close, so success can't be reported before then.
TEST_F(Sequences, OnAFullDeviceAreNotSaidToBeWritten) {
  for (const std::string command :
       {"seqlg", "seqgc", "seqsi(tp=1,2)", "seqsd", "seqen", "seqtp", "seqev", "seqevd", "seqmd(ev=[1,1,2])",
        "seqpd", "seqrd(noc=3)", "seqm(s=2)", "seqm(cn=2,4,s=1)", "seqm(cn=2,s=2)", "seqpm(ps=[1,2])"}) {
    const Outcome outcome = run(command + "=/dev/full;");
    EXPECT_TRUE(outcome.failed_on_full_device()) << command;
  }
  // Here the records go to a good file and only the test output meets the full device.
  const Outcome test_output = run("seqpm(ps=[1,2], df=/dev/full)=out;");
  EXPECT_TRUE(test_output.failed_on_full_device("Test output written to"));
}

// 60 cases give 60 * 59 / 2 = 1770 pairs. Two states over four positions make at most 16 different
// sequences, so many pairs repeat and a remembered distance could be given to the wrong pair.
TEST(OptimalMatching, RepeatedAndSampledPairsGetTheirOwnDistance) {
  const Scratch scratch;
  const Outcome run = scratch.run(R"(
      seqrd(noc=60, ns=2, len=4)=s.dat;
      nvar(dfile=s.dat, S{4}=c2);
      seqdef=S1,,S4;
      seqm(scost=2)=remembered;
      seqm(scost=2, df=test, tst=3)=afresh;
      seqm(scost=2, r=100)=sample;)");
  EXPECT_TRUE(run.out.shows({"Number of alignments 1770"}));
  EXPECT_EQ(scratch.file("remembered").str(), scratch.file("afresh").str());
  const std::vector<std::string> sample = scratch.file("sample").lines();
  // The size of the sample is only roughly the 100 asked for, but its records must be found among
  // those of the full run.
  EXPECT_NEAR(sample.size(), 100, 35);
  EXPECT_TRUE(scratch.file("afresh").shows(sample));
}

}  // namespace
}  // namespace zub::test
