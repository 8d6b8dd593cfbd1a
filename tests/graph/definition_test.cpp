// gdd, mdefg, gcd and the listings.

#include "graph_script.h"

namespace zub::test {
namespace {

TEST(Gdd, ReadsTheCellsOfEachTable) {
  // V=case gives each cell its own number as value, so the matrix shows where every cell ends up.
  // With opt=3, cell 3 fills (3,2) and (2,3); with opt=4 it fills (1,4) and (4,1). Under opt=6,
  // gt(3)=2 adds both directions, so cell 2 shows as 4 while the diagonal keeps its values.
  const std::tuple<int, std::string, std::string> cases[] = {
      {6, "opt=3", "1 1 -1 1 2 4; 2 2 1 -1 3 5; 3 3 2 3 -1 6; 4 4 4 5 6 -1"},
      {6, "opt=4", "1 1 -1 1 2 3; 2 2 1 -1 4 5; 3 3 2 4 -1 6; 4 4 3 5 6 -1"},
      {6, "opt=5, gt=3", "1 1 1 2 4; 2 2 2 3 5; 3 3 4 5 6"},
      {6, "opt=6, gt(3)=2", "1 1 1 4 6; 2 2 4 4 10; 3 3 6 10 6"},
      {4, "opt=7", "1 1 1 2; 2 2 3 4"},
      {4, "opt=7, gt(2)=2", "1 1 1 3; 2 2 3 4"},
  };
  for (const auto& [cells, options, matrix] : cases) {
    const Scratch scratch;
    scratch.run("nvar(noc=" + std::to_string(cells) + ", V=case);\ngdd(" + options + ")=V;\ngdp(opt=5)=out;");
    EXPECT_TRUE(near(scratch.file("out").rows(), rows_of(matrix))) << options;
  }
}

TEST(Gdd, ReadsATableOfMoreThanAThousandCellsFromAFile) {
  std::string cells;  // a cycle through 32 nodes
  for (int i = 0; i < 32; ++i) {
    // Row i has its one edge in column i + 1, and the last row wraps round to column 0. That makes
    // 32 * 32 = 1024 cells, from which gdd has to find 32 nodes.
    for (int j = 0; j < 32; ++j) cells += j == (i + 1) % 32 ? "1\n" : "-1\n";
  }
  const Scratch scratch;
  scratch.write("cells.dat", cells);
  const Outcome run = scratch.run("nvar(dfile=cells.dat, V=c1);\ngdd(opt=7)=V;");
  EXPECT_TRUE(run.out.shows({"Number of nodes 32", "1 32 0 1.000000"}));
}

TEST(Gdd, CombinesTheDirectionsOfAPairByType) {
  // The first list below must reduce to 3 from 5 to 90, 5 back and a loop of 4: the row with -2
  // doesn't count, 5.9 is cut to 5, and the later 9 for the same pair is ignored. Then 3 and 5
  // become 3, 5 or 8 according to the undirected type, while gt=4 keeps them apart. A record holds
  // the index, the node number and the row of the matrix.
  const std::pair<std::string, std::string> cases[] = {
      {"gt=1", "1 5 1 1; 2 90 1 -1"},    {"gt=2", "1 5 4 3; 2 90 3 -1"}, {"gt(2)=2", "1 5 4 5; 2 90 5 -1"},
      {"gt(3)=2", "1 5 4 8; 2 90 8 -1"}, {"gt=3", "1 5 1 1; 2 90 1 -1"}, {"gt=4", "1 5 4 3; 2 90 5 -1"},
  };
  for (const auto& [type, matrix] : cases) {
    expect_records(GraphScript(type, "5 90 -2; 5.9 90 3; 90 5 5; 5 90 9; 5 5 4"), {{"gdp(opt=5)", matrix}});
    expect_records(GraphScript("opt=2," + type, "5 90 3; 90 5 5; 5 5 4; 90 90 -3"), {{"gdp(opt=5)", matrix}});
  }
}

TEST(Gdd, CountsRowsAndWritesItsLists) {
  const GraphScript script("gt=1, prot=protocol", "1 2 1; 2 1 7; 2 3 1; 3 3 1; 3 4 -1");
  // Node 4 occurs just in the row with value -1, which adds no edge, yet it counts as a node.
  EXPECT_TRUE(script.run("gdd;")
                  .out.after("Current relational")
                  .shows({"nodes 4 Largest node number 4", "1 4 1 7.0"}));
  EXPECT_TRUE(script.file("protocol").contains("    1     2 :     0 [    1,    0]     2 [    2,   -1] \n"));
}

TEST(Gdd, RefusesBadDataAndLeavesNoGraph) {
  // The 0.5 is refused because it is cut to node 0, and 3e9 because it exceeds 2147483647. A
  // repeated edge is an error under opt=2, though the edge list in the test above may repeat one.
  // For opt=7 the number of cases must be a square, which 2 isn't.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"opt=8", "1 2 1", "possible options are: 1 - 7."},
      {"opt=1", "1 2 1; 0.5 2 1", "negative, or zero, node number in case 2."},
      {"opt=1", "1 3e9 1", "node number out of range in case 1."},
      {"opt=2", "7 2 1; 7 2 1", "edge (7,2) occurs twice."},
      {"opt=7", "1 2 1; 2 3 1", "Error in number of cases."},
  };
  for (const auto& [options, rows, message] : cases) {
    EXPECT_TRUE(GraphScript(options, rows).run("").failed_with(message));
  }
  // The script has already defined a valid graph when gdd=I,J fails, so the message from gcon
  // shows that a failed definition also drops the earlier graph.
  const Outcome run = GraphScript("gt=1", "1 2 1").run("ierr;\ngdd=I,J;\ngcon=out;");
  EXPECT_TRUE(run.out.shows({"requires at least three variables", "no graph data defined"}));
}

TEST(Gdd, FollowsTheDataMatrixUnlessSaved) {
  const GraphScript linked("gt=4", "1 2 3");
  const GraphScript saved("perm=1", "1 2 3");
  for (const std::string change : {"clear=V;", "clear;", "tsel=gt(I,0);"}) {
    EXPECT_TRUE(linked.run(change + "\ngdp=out;").failed_with("no graph data defined"));
    // The records function appends the output file to the whole string, so it goes to gdp, the
    // last command, and not to the change before it.
    expect_records(saved, {{change + "\ngdp", "1 2 1 2 3"}});
  }
  // Without perm=1 the graph takes its values from the matrix as it stands, hence 5 and no longer
  // 3.
  expect_records(linked, {{"recode(V=5);\ngdp", "1 2 1 2 5"}});
  EXPECT_TRUE(saved.run("gdd=off;\ngdd;").out.shows({"Removed graph data structure", "not defined"}));
}

TEST(GraphCommands, RefuseTheWrongKindOfGraphAndKeepTheOldFile) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"gt=4", "gcon", "must be undirected"},
      {"gt=2", "gflow", "must be directed"},
      {"gt=2", "gcni", "must be unvalued"},
      {"gt=1", "gmst", "must be valued"},
      {"opt=2", "gsp", "gdd option 1"},
      {"gt=4", "gni(gn=2)", "graph number 2 not defined"},
      {"gt=4", "gqap(gn=1)", "at least one graph number not defined"},
  };
  for (const auto& [options, command, message] : cases) {
    const GraphScript script(options, "1 2 1");
    // The old text must survive, which shows that a refused command fails before it opens its
    // output.
    script.write("out", "old");
    EXPECT_TRUE(script.run(command + "=out;").failed_with(message));
    EXPECT_EQ(script.file("out").str(), "old");
  }
}

TEST(Listings, ShowDegreesLinksAndCells) {
  const GraphScript script("gt=4", "1 2 3 -1; 1 2 4 -1; 5 2 -1 6; 2 2 1 -1", true);
  // This file selects nodes 5 and 2 for the last case below. The word x, the negative number, the
  // second 5 and the unknown node 3 must have no effect, and the output follows the order of the
  // nodes, not that of the file.
  script.write("nodes", "5\nx\n-2\n 2 rest\n5\n3\n");
  expect_records(script, {
                             {"gni", "1 1 0 2 0 0 0 0; 2 2 2 0 1 1 0 0; 3 5 0 0 0 0 1 0"},
                             {"gdln", "1 1 2 2 2; 2 2 1 2"},
                             {"gdln(gn=2, opt=2)", "2 2 1 5"},
                             {"gdp(sc=0)", "1 2 1 2 3 0; 2 2 2 2 1 0; 3 2 5 2 0 6"},
                             {"gdp(opt=2, gn=2)", "2 1 2 1 -1; 3 1 5 1 -1; 3 2 5 2 6"},
                             {"gdp(opt=3, gn=1, if=nodes)", "2 2 2 2 1; 3 2 5 2 -1; 3 3 5 5 -1"},
                         });
}

TEST(Mdefg, MakesTheTableOfValues) {
  const GraphScript script("gt=2", "1 2 3 7; 2 2 1 -1", true);
  // With gn=0 the table is that of the first graph. Cells without an edge hold -1, or the value of
  // sc as in the next check.
  EXPECT_TRUE(script.run("mdefg(gn=0)=G;\nmpr(G);").out.shows({"-1.0 3.0", "3.0 1.0"}));
  EXPECT_TRUE(script.run("mdefg(gn=2,sc=0)=G;\nmpr(G);").out.shows({"0.0 7.0", "7.0 0.0"}));
  EXPECT_TRUE(script.run("mdefg(opt=1)=G;").failed_with("Syntax error"));
}

TEST(Gcd, WritesCompleteAndRandomGraphs) {
  const GraphScript script("gt=4", "1 2 1");
  // A node without edges is written as a loop with value -1, so that it isn't lost from the list.
  // Asking for nine random edges on two nodes gives the four possible ones, loops included. A
  // negative m passes here, where opt isn't 3 or 4.
  expect_records(script, {
                             {"gcd(n=2)", "1 2 1; 2 1 1"},
                             {"gcd(n=2, opt=3, m=9)", "1 1 1; 1 2 1; 2 1 1; 2 2 1"},
                             {"gcd(n=2, opt=3, m=0)", "1 1 -1; 2 2 -1"},
                             {"gcd(n=2, m=-1)", "1 2 1; 2 1 1"},
                             {"gcd(n=1)", "1 1 -1"},
                             {"gcd(n=1, opt=2)", "1 1 1"},
                             {"gcd(n=1, opt=3, m=0)", "1 1 -1"},
                             {"gcd(n=1, opt=3, m=1)", "1 1 1"},
                         });
  const Outcome run = script.run("gcd(n=50000, opt=3, m=3)=out;");
  // Three edges leave 50000 - 6 nodes isolated just when their six ends are distinct, so this
  // number depends on the random draws that gcd makes by default.
  EXPECT_TRUE(run.out.contains("Graph contains 49994 isolated nodes."));
  const Numbers values = script.file("out").column(2);
  EXPECT_EQ(std::count(values.begin(), values.end(), 1), 3);
}

TEST(Gcd, RefusesMoreThanAHundredMillionRecords) {
  // The count must be worked out in 64 bits: 10001 * 10000 is just over the limit, and 2147483647
  // squared has 19 digits. For random graphs the message gives a lower bound, here the larger of n
  // and m.
  const std::pair<std::string, std::string> cases[] = {
      {"gcd(n=10001)", "edge list: 100010000 (at most 100000000)."},
      {"gcd(opt=2, n=2147483647)", "edge list: 4611686014132420609 (at most 100000000)."},
      {"gcd(opt=3, n=2147483647, m=1)", "edge list: at least 2147483647 (at most 100000000)."},
      {"gcd(opt=3, n=20000, m=100000001)", "edge list: at least 100000001 (at most 100000000)."},
  };
  const Scratch folder;
  folder.write("out", "kept\n");
  for (const auto& [command, message] : cases) {
    const Outcome run = folder.run(command + "=out;");
    EXPECT_TRUE(run.failed_with("Error: too many records for the " + message)) << command;
    EXPECT_TRUE(run.out.lacks("Graph with")) << command;
  }
  EXPECT_EQ(folder.file("out").str(), "kept\n");
}

TEST(Gcd, RefusesNegativeCounts) {
  const Scratch folder;
  folder.write("out", "kept\n");
  for (const std::string command : {"gcd(opt=3, n=5, m=-3)", "gcd(opt=4, m=-1)"}) {
    const Outcome run = folder.run(command + "=out;");
    // The text stops at the minus sign so that it fits both -3 and -1.
    EXPECT_TRUE(run.failed_with("Error: m=-")) << command;
    EXPECT_TRUE(run.out.lacks("Graph with")) << command;
  }
  EXPECT_EQ(folder.file("out").str(), "kept\n");
}

}  // namespace
}  // namespace zub::test
