// The records and messages of the commands on paths, connectivity, ownership and trees.

#include "graph_script.h"

namespace zub::test {
namespace {

TEST(PathCommands, OnASquare) {
  const GraphScript script("gt=4", "10 20 1; 20 40 2; 10 30 1; 30 40 1");
  // Only the first pair can give a path: 99 is not a node, and no edge leaves 40.
  script.write("pairs", "10 40\n10 99\n40 10\n");
  // Two routes lead from 10 to 40, one over 20 with the value 1 + 2 = 3 and one over 30 with 1 + 1
  // = 2. So gsp reports 2, gep(opt=4) reports 3, and the plain gep ends its record with both.
  // Where there is no path the tables hold -1.
  expect_records(script, {
                             {"gtcl", "1 10 0 1 1 2; 2 20 -1 0 -1 2; 3 30 -1 -1 0 1; 4 40 -1 -1 -1 0"},
                             {"gsp", "1 10 20 1 30 1 40 2; 2 20 40 2; 3 30 40 1; 4 40"},
                             {"gsort(opt=2)", "1 2 10 20 1; 1 3 10 30 1; 2 4 20 40 2; 3 4 30 40 1"},
                             {"gdcon(opt=2)", "1 10 3 20 30 40; 2 20 1 40; 3 30 1 40"},
                             {"gep(if=pairs)", "1 4 10 40 2 1 2 2 2 3"},
                             {"gep(if=pairs, opt=2)", "1 4 10 40 1 2 3 10 20 40; 1 4 10 40 2 2 2 10 30 40"},
                             {"gep(if=pairs, opt=3)", "1 10 2; 4 40 -1"},
                             {"gep(opt=4)", "1 10 0 1 1 3; 2 20 -1 0 -1 2; 3 30 -1 -1 0 1; 4 40 -1 -1 -1 0"},
                             {"gep(if=pairs, opt=5)", "1 4 10 40 2 1 2 2 0 0 1 0"},
                             {"gep(if=pairs, opt=6)", "1 4 10 40 2 1 2 2 0 0 1 0; 1 4 10 40 2 2 2 3 0 1 0 0"},
                         });
  // The pair 10, 40 has two paths, one more than max allows.
  EXPECT_TRUE(script.run("gep(opt=6, max=1)=out;").failed_with("exceeded max number of paths (10,40)."));
  EXPECT_TRUE(script.run("gep(if=pairs, ns=1)=out;").failed_with("edges for input (1)."));
}

TEST(PathCommands, OnCycles) {
  // The last row has the value -1 and makes no edge; otherwise 1 and 3 would form a fourth cycle.
  // The loop at 3 counts as a cycle of one node.
  const GraphScript script("gt=3", "1 2 1; 2 1 1; 2 3 1; 3 1 1; 3 3 1; 1 3 -1");
  expect_records(script, {
                             {"gdcyc", "1 3 1 2 3; 2 2 1 2; 3 1 3"},
                             {"gdcyc(max=2, opt=2)", "1 2 1; 1 2 2; 2 1 3"},
                             {"gtcl", "1 1 0 1 1; 2 2 1 0 1; 3 3 1 1 1"},
                         });
  script.write("out", "old\n");  // a sort that is not completed writes no file
  EXPECT_TRUE(script.run("gsort = out;").out.shows({"Sort not completed."}));
  EXPECT_EQ(script.file("out").str(), "old\n");
  const GraphScript forked("gt=3", "1 2 1; 1 3 1; 2 1 1; 3 1 1");
  EXPECT_TRUE(forked.run("gdcyc(ns=1)=out;").failed_with("insufficient storage length"));
}

TEST(FlowCommands, UseEachRowWithItsStoredValue) {
  // From 1 to 3 flow 3 units: 1 directly and 2 over node 2, where the two rows 2 3 add up to a
  // capacity of 2. The edge to 4 has the value 0, so the flow to 4 is 0, while pairs without any
  // path get -1.
  expect_records(GraphScript("gt=3", "1 2 3; 2 3 1; 2 3 1; 1 3 1; 3 4 0"),
                 {
                     {"gflow(opt=2)", "1 1 0 3 3 0; 2 2 -1 0 2 0; 3 3 -1 -1 0 0; 4 4 -1 -1 -1 0"},
                 });
  // The flow from 1 to 3 is again 3, the 2 that pass through node 2 and the 1 of the direct edge.
  expect_records(GraphScript("gt=4", "1 2 3; 2 3 2; 1 3 1"),
                 {
                     {"gflow", "1 1 2 1 2 3; 2 1 3 1 3 3; 3 2 3 2 3 2"},
                     {"gfc", "1 2 1 2 3 -1 -1 -1; 1 3 1 3 3 -1 1 -1; 2 3 2 3 2 -1 -1 -1"},
                 });
}

// The row 1 2 -1 makes no edge and must not hide the row 1 2 3 after it. The smallest tree leaves
// out 1 2, the largest edge of the triangle, and the largest tree leaves out 2 3. Node 3 is the
// only cut node, as 4 hangs on it. Node 9 is a component of its own, known only by its loop.
TEST(ConnectivityCommands, OnATriangleWithATailAndASingleNode) {
  expect_records(
      GraphScript("gt=2", "1 2 -1; 1 2 3; 2 3 1; 3 1 2; 3 4 5; 9 9 2"),
      {
          {"gcon", "1 4 1 1; 1 4 2 2; 1 4 3 3; 1 4 4 4; 2 1 5 9"},
          {"gcon(opt=2)", "1 4 1 2 1 2 3; 1 4 1 3 1 3 2; 1 4 2 3 2 3 1; 1 4 3 4 3 4 5; 2 1 5 5 9 9 2"},
          {"gst", "1 1 2 3; 1 2 3 1; 1 3 4 5"},
          {"gmst", "1 2 3 1; 1 1 3 2; 1 3 4 5; 2 9 9 2"},
          {"gmst(alg=2)", "1 1 3 2; 1 2 3 1; 1 3 4 5; 2 9 9 2"},
          {"gmst(sort, max=1)", "1 1 2 3; 1 1 3 2; 1 3 4 5; 2 9 9 2"},
          {"gcut", "1 4 1 3; 2 1 0"},
          {"gcut(opt=2)", "1 1 1 1 0; 1 2 2 1 0; 1 3 3 1 1; 1 4 4 1 0; 2 5 9 0 0"},
          {"gnst", "1 1 0 1 1 3; 1 2 0 1 2 3; 1 3 0 3 1 3"},
          {"gcyc", "1 1 3 1 2"},
          {"gcyc(opt=2)", "1 1 1 2 1; 1 2 1 3 1; 1 3 2 3 1; 1 4 3 4 0"},
          {"gcyc(opt=4)", "1 1 1 2; 1 2 1 3; 1 3 2 3; 1 4 3 4; 1 1 1 1 1 0"},
      });
}

TEST(Gcyc, DerivesCyclesFromAtMostThirtyFundamentalOnes) {
  // Node 1 is joined to each node from 2 to spokes + 1, and each of these to the next. That makes
  // 2 * spokes - 1 edges on spokes + 1 nodes, hence spokes - 1 fundamental cycles.
  const auto fan = [](int spokes) {
    std::string rows = "1 2 1";
    for (int node = 3; node <= spokes + 1; ++node) {
      const std::string end = " " + std::to_string(node) + " 1";
      rows += ";1" + end + ";" + std::to_string(node - 1) + end;
    }
    return GraphScript("gt=1", rows).run("gcyc(opt=3)=out;");
  };
  // With 31 spokes there are 32 nodes, 61 edges and 61 - 32 + 1 = 30 fundamental cycles; the pairs
  // of spokes number 31 * 30 / 2 = 465.
  EXPECT_TRUE(fan(31).out.shows({"1 32 61 30 465"}));  // one cycle for each two spokes
  EXPECT_TRUE(fan(32).failed_with("too many fundamental cycles (31)."));
}

TEST(Gio, UpdatesNodesFirstReachedOverAShareOfZero) {
  // Node 2 is met first over the edge of value 0 and again over 3, which brings 0.5 * 0.4 = 0.2.
  // Its record must show the later amount.
  const GraphScript script("gt=4", "1 2 0; 1 3 0.5; 3 2 0.4");
  script.write("first", "1\n");
  expect_records(script, {
                             {"gio(if=first)", "1 1 1 0 0 3 1; 1 1 2 0 0.2 3 1; 1 1 3 0.5 0.5 3 1"},
                             {"gio(opt=2, sc=0.45)", "1 1 3 0.5 0.5 3 1"},
                         });
  EXPECT_TRUE(GraphScript("gt=4", "1 2 1.5").run("gio=out;").failed_with("Must not exceed 1."));
}

// Node 1 holds 0.6 of 2 and so controls it; the 0.3 of 3 that belongs to 2 then joins its own 0.3,
// which gives 0.6 of 3 as well. Through 3 it gets only 0.2 of 4. With sc=0.3 that is still too
// little, but the 0.4 of node 5 is enough.
TEST(ControlCommands, AddTheSharesOfControlledNodes) {
  const GraphScript script("gt=4", "1 2 0.6; 1 3 0.3; 2 3 0.3; 3 4 0.2; 5 4 0.4");
  script.write("starts", "1\n5\n");
  expect_records(
      script,
      {
          {"gfcf(if=starts)", "1 1 2 1 0.6 2 3 1; 1 1 3 2 0.6 2 3 2; 1 1 4 -1 0.2 2 3 3"},
          {"gfcf(if=starts, opt=2, sc=0.3)", "1 1 2 1 0.6 2 2 1; 1 1 3 2 0.6 2 2 2; 5 5 4 1 0.4 1 1 1"},
          {"gbcf",
           "2 2 1 1 0.6 1 1 0.6; 3 3 2 1 0.3 1 1 0.6; 3 3 2 2 0.3 1 -1 0; 4 4 2 3 0.2 2 1 0.2; 4 4 2 5 0.4 2 "
           "5 0.4"},
          {"gbcf(opt=2)", "2 2 2 1 1 0.6 0 0.6 0; 3 3 2 2 1 0.3 0.3 0.6 0; 4 4 2 2 2 0.4 0.2 0.4 0.2"},
      });
  EXPECT_TRUE(script.run("gfcf=out;").failed_with("need if parameter"));
}

TEST(Gbcf, FailsWhenNoUltimateNodeControlsAnother) {
  // No share reaches 0.9. Nodes 1 and 5, which nobody holds a share of, are the ultimate ones, and
  // each controls nothing.
  const GraphScript script("gt=4", "1 2 0.6; 1 3 0.3; 2 3 0.3; 3 4 0.2; 5 4 0.4");
  const Outcome run = script.run("gbcf(sc=0.9, df=ultimate)=out;");
  EXPECT_TRUE(
      run.failed_with("Number of ultimate nodes: 2\nControlling at least one other node: 0\n"
                      "2 records written to: ultimate\n"));
  EXPECT_TRUE(run.out.lacks("written to: out"));
  // The file of df= is complete and stays although the command fails; the main output must not
  // even be created.
  EXPECT_FALSE(script.exists("out"));
  EXPECT_TRUE(near(script.file("ultimate").rows(), {{1, 1, 0}, {5, 5, 0}}));
}

TEST(Ptree, RootsATreeHoweverItsEdgesAreGiven) {
  // The same path 1 - 2 - 3, once with a row for each edge and once with a row for each direction.
  // The records must not differ: the root is the middle node 2 unless rt names another.
  for (const std::string rows : {"1 2 5; 2 3 7", "2 1 5; 1 2 5; 3 2 7; 2 3 7"}) {
    const GraphScript script("gt=4", rows);
    expect_records(script, {
                               {"ptree", "1 1 2 1 5 2 0 3; 2 2 3 2 0 0 1 0; 3 3 0 0 7 2 0 0"},
                               {"ptree(rt=1)", "1 1 2 1 0 0 2 0; 2 2 3 2 5 1 3 0; 3 3 0 0 7 2 0 0"},
                           });
    EXPECT_TRUE(script.run("ptree(rt=4)=out;").failed_with("root node 4 not available"));
  }
  // A row with a negative value makes a node but no edge, and a single node is a tree.
  expect_records(GraphScript("gt=2", "7 7 -1"), {{"ptree", "1 7 0 0 0 0 0 0"}});
  // Apart from the loop there are three edges on four nodes, just as many as in a tree, but they
  // form a triangle and leave node 4 alone.
  EXPECT_TRUE(GraphScript("gt=2", "1 2 1; 2 3 1; 3 1 1; 4 4 1").run("ptree=out;").failed_with("not a tree"));
  // A loop is an edge too, so a path with one has as many edges as nodes.
  const GraphScript looped("gt=2", "1 2 1; 2 3 1; 3 3 1");
  for (const char* command : {"ptree=out;", "psfile=t.ps;\npsetup(pxa=0,1, pya=0,1);\npltree;"}) {
    const Outcome run = looped.run(command);
    EXPECT_TRUE(run.failed_with("Error: current graph is not a tree.")) << command;
    // The check has to come before a root is selected, or the output would name a root for a graph
    // that has none.
    EXPECT_TRUE(run.out.lacks("Selected root")) << command;
  }
}

TEST(Pltree, DrawsEachLayoutIntoThePlotArea) {
  // A plot area of 100 points a side, of which the tree takes those from 7 to 93.
  const GraphScript script("gt=2", "1 2 1; 1 3 1; 3 4 1; 3 5 1");
  const auto drawing = [&](const std::string& options) {
    const Outcome run = script.run(
        "psfile=tree.ps;\npsetup(pxa=0,1, pya=0,1, pxlen=35.2734, pylen=35.2734);\npltree(" + options + ");");
    EXPECT_TRUE(run.succeeded());
    // Empty text stands for a layout that the command declines to plot while still succeeding.
    return run.out.lacks("Unable to plot") ? script.file("tree.ps").after("tree-plot") : Text();
  };
  // The levels lie at 93, 50 and 7, and so do the leaves 2, 4 and 5 across them. Node 3 is centred
  // over 4 and 5 at 28.5, and the root over 2 and 3 at (93 + 28.5) / 2 = 60.75.
  EXPECT_TRUE(drawing("pl=2, rt=1").shows({"93.00 93.00", "60.75 93.00", "93.00 50.00", "93.00 93.00"}));
  EXPECT_TRUE(drawing("pl=1, rt=3").contains("93.00"));
  EXPECT_TRUE(drawing("pl=3, rt=1").contains("93.00"));
  EXPECT_EQ(drawing("pl=3, rt=2").str(), "");
}

// A recursion that goes one call deeper for each node would need 300000 nested calls here. The
// second gdd builds the graph anew without gt=2 for gdcyc, which follows the directions; all edges
// lead from a case to the next, so there is no cycle.
TEST(GraphCommands, CopeWithALongPath) {
  const Outcome run = run_script(R"(
      nvar(noc=300000, I<5>=case, J<5>=case+1, V=1);
      silent=2;
      gdd(gt=2) = I,J,V;
      gcut = out;
      gmst(alg=2) = out;
      gnst = out;
      gcliq(min=2) = out;
      ptree = out;
      gdd = I,J,V;
      gdcyc = out;)");
  // The path has 300001 nodes. All but its two ends are cut nodes, and its middle, 150001, becomes
  // the root.
  EXPECT_TRUE(
      run.out.shows({"cut nodes 299999", "1 300001 1", "2 members 300000", "root 150001", "cycles 0"}));
}

}  // namespace
}  // namespace zub::test
