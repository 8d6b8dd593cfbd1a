// The records and messages of the commands on groups, clusters, coordinates and combinatorics.

#include "graph_script.h"

namespace zub::test {
namespace {

// A ring in which nodes opposite each other, such as 1 and 4, are three steps apart and all other
// pairs at most two.
constexpr char ring_of_six[] = "1 2 1; 2 3 1; 3 4 1; 4 5 1; 5 6 1; 6 1 1";

/// The distances of the points 0, 1, 3 and 7 of a line.
constexpr char four_points[] = "1 2 1; 1 3 3; 1 4 7; 2 3 2; 2 4 6; 3 4 4";

// The components are 1 to 4, the single node 5, and 6 with 7. The clique 6 7 is therefore the
// first of component 3, although component 2 has no record. Without min= a clique needs three
// members, which leaves only the triangle.
TEST(Gcliq, NumbersTheCliquesOfEachComponent) {
  const GraphScript script("gt=1", "1 2 1; 2 3 1; 1 3 1; 3 4 1; 5 5 1; 6 7 1");
  expect_records(script, {
                             {"gcliq(min=2)", "1 1 3 3 2 1; 1 2 2 3 4; 3 1 2 6 7"},
                             {"gcliq(sort, min=2, alg=2)", "1 1 3 1 2 3"},
                         });
  EXPECT_TRUE(script.run("gcliq=out;")
                  .out.shows({"components 3 includes 1 isolated", "Components with at least 3 members 1"}));
}

TEST(Ggcliq, TellsCliquesFromClansAndClubs) {
  const GraphScript script("gt=1", ring_of_six);
  const std::string connected = "1 3 1 2 3; 2 3 1 2 6; 3 3 1 5 6; 4 3 2 3 4; 5 3 3 4 5; 6 3 4 5 6";
  // A set of nodes at most two steps apart can take one node from each of the three opposite
  // pairs, so there are 2^3 = 8. Two of them, 1 3 5 and 2 4 6, have no edge inside and are missing
  // from the connected ones.
  EXPECT_EQ(script.records("ggcliq(sc=2)").size(), 8);
  expect_records(script, {{"ggcliq(sc=2, opt=2)", connected}, {"ggcliq(sc=2, opt=3, alg=2)", connected}});
  // One place fewer than the eight cliques need.
  EXPECT_TRUE(script.run("ggcliq(sc=2, max=7)=out;").failed_with("insufficient storage with max = 7."));
}

TEST(Giset, GivesEachTupleAnIterationAndDoesWithoutTuples) {
  const GraphScript script("gt=1", ring_of_six);
  EXPECT_EQ(script.records("giset(dim=1, mxit=2)").size(), 3);
  EXPECT_EQ(script.records("giset(dim=4)").size(), 3);
  EXPECT_EQ(script.records("giset(cg=1)").size(), 2);
  // The first iteration already finds a set of three nodes, which ends the search. With df= all
  // 100 iterations run, to collect the different sets.
  EXPECT_TRUE(script.run("giset(min=3)=out;").out.contains("iterations performed: 1\n"));
  EXPECT_TRUE(script.run("giset(min=3, df=sets)=out;").out.contains("iterations performed: 100\n"));
  // The ring has just two independent sets of three nodes, 1 3 5 and 2 4 6.
  EXPECT_EQ(script.file("sets").rows().size(), 2);
}

TEST(Gcni, MatchesTheStartingNodesOnRequest) {
  const GraphScript script("gt=1", "1 2 1; 2 3 1");
  expect_records(script, {
                             {"gcni(n=2, opt=4)", "1 3 2 3 1 2 3"},
                             {"gcni(n=2, opt=3)", "1 3 2 2 1 3; 2 3 2 1 2"},
                             {"gcni(prn=2, prot=around)", "1 2 1 2 1; 1 2 1 2 3; 2 3 2 1 2"},
                         });
  // Each row ends with a node followed by its neighbours, such as 2 1 3 for the middle of the
  // path. The file is the one that the last command above wrote.
  EXPECT_TRUE(near(script.file("around").rows(), rows_of("1 1 1 2 1 2; 2 2 2 3 2 1 3; 3 3 1 2 3 2")));
}

TEST(ClusterCommands, OnFourPointsOfALine) {
  const GraphScript script("gt=2", four_points);
  // With sc=2 the nodes 1 and 3 share a cluster although they are 3 apart, because 2 lies within
  // reach of both; 4 is at least 4 away from all others. The divisive hcld first splits off the
  // far point 4 and then 3, which leaves 1 and 2 together.
  expect_records(script, {
                             {"gcset", "1 1 2 1 2 1 2; 1 2 3 3 4 1 2 3"},
                             {"nncl(sc=2)", "1 1 1; 2 2 1; 3 3 1; 4 4 2"},
                             {"nncl(alg=2)", "1 2 1 2 1 2; 2 3 2 3 2 3; 3 4 1 3 1 3"},
                             {"hcld", "1 4 1 2 3 4; 2 3 1 2 3; 3 1 4; 4 2 1 2; 5 1 3"},
                             {"hcld(alg=2, max=2)", "2 1 3 3 1 2 3; 3 1 0 1 4; 4 2 1 2 1 2; 5 2 0 1 3"},
                             {"hcld(alg=2, max=2, opt=2)", "3 1 0 1 4; 4 2 1 2 1 2; 5 2 0 1 3"},
                         });
  // The rows of hcls are the edges of its tree: node, parent and the difference of their levels.
  // The merges 5, 6 and 7 lie at 1, 2 and 4, so 3 hangs 2 below 6 and 6 hangs 2 below 7. In the
  // rows of hcld with alg=2 the last two numbers are diameters, 3 for the points 1 to 3 and 7 for
  // all four.
  const RecordCase side_files[] = {
      {"gcset(df=side)", "1 4 1 4 3 1 4"},
      {"hcld(df=side)", "2 1 3 4 3.5; 3 1 1 4 3.5; 4 2 2 3 1.5; 5 2 1 3 1.5"},
      {"hcld(df=side, alg=2)", "2 1 3 4 3 7; 3 1 1 4 0 7"},
      {"hcls(df=side)", "1 5 1; 2 5 1; 3 6 2; 5 6 1; 4 7 4; 6 7 2"},
  };
  for (const auto& [command, records] : side_files) {
    // Run only for the side file, which each command writes anew, so it must be compared before
    // the next one runs.
    script.records(command);
    EXPECT_TRUE(near(script.file("side").rows(), rows_of(records))) << command;
  }
}

TEST(Hcls, GivesTheLevelsOfEachRule) {
  // R's hclust with single, complete, mcquitty, median, average, centroid and ward.D.
  const Numbers levels[] = {{1, 2, 4},        {1, 3, 7},    {1, 2.5, 5.25}, {1, 2.25, 4.5625},
                            {1, 2.5, 5.6667}, {1, 2.25, 5}, {1, 3, 7.5}};
  const GraphScript script("gt=2", four_points);
  // Counts from 1 to 7 along with the array, whose order must therefore stay that of the opt
  // values. Points 1 and 2 merge at 1 under each rule; then point 3 joins at 2, the smaller of its
  // distances 3 and 2, at 3, the larger, or at 2.5, their mean.
  int option = 0;
  for (const Numbers& expected : levels) {
    script.records("hcls(opt=" + std::to_string(++option) + ")");
    EXPECT_TRUE(near(script.file("out").column(1), expected, 1e-4)) << option;
  }
  // The ring has no edge between 1 and 3, and a distance is needed for each pair.
  EXPECT_TRUE(
      GraphScript("gt=2", ring_of_six).run("hcls=out;").failed_with("negative or missing edge value"));
}

TEST(ClusterCommands, CopeWithIdenticalPointsAndMissingEdges) {
  const GraphScript identical("gt=2", "1 1 0 -1; 1 2 0 -1; 1 3 0 -1; 2 2 0 -1; 2 3 0 -1; 3 3 0 -1", true);
  expect_records(identical, {{"hcld(opt=2)", "2 2 1 2; 3 1 3"}, {"hcld(opt=2, gn=2)", "1 3 1 2 3"}});
  // All distances are 0, so all merges lie at level 0 and the tree has no height. Running the plot
  // commands that hcls wrote shows that they still work.
  EXPECT_TRUE(identical.run("hcls(pcf=tree)=out;\ncf=tree;").succeeded());
  expect_records(GraphScript("gt=2", "1 2 1; 2 3 5; 3 4 1; 5 6 1"),
                 {{"hcld(opt=2, min=4)", "2 4 1 2 5 6; 3 2 3 4"},
                  {"hcld(alg=2, max=9)", "2 1 0 3 1 3 5; 3 1 0 3 2 4 6"}});
}

TEST(Becl, BringsLikeColumnsTogether) {
  const GraphScript script("gt=4", "1 1 2; 1 3 3; 2 2 1; 3 2 1; 3 3 1");
  // Tries the columns 2, 9 and 1 as the start; 9 does not exist and gets no line. In the order 2,
  // 3, 1 the products of neighbouring columns are 1 and 6, and counting each from both sides gives
  // 14. The start 1 reaches 14 as well, and the one given first is kept.
  EXPECT_TRUE(script.run("becl(cn=2,9,1)=out;").out.shows({"2 14.0000", "1 14.0000", "starting node 2"}));
  expect_records(script, {
                             {"becl", "1 2 1 2; 2 3 2 3; 3 1 3 1"},
                             {"becl(opt=3)", "2 1 3 2 3 2 1; 3 1 1 2 1 2 -1; 3 2 1 3 1 3 3"},
                             {"becl(opt=5, sc=0)", "1 2 2 1 0 0; 2 3 3 1 1 0; 3 1 1 0 3 2"},
                             {"becl(min=1)", "1 3 1 3; 2 2 2 2; 3 1 3 1"},
                         });
}

TEST(Gev, PutsThePositiveOfTwoEqualMagnitudesFirst) {
  // The rows 2 3 and 3 2 of an undirected graph are one edge.
  const GraphScript script("gt=1", "1 2 1; 2 3 1; 3 2 1");
  // The path 1 - 2 - 3 has the eigenvalues 1.414214, 0 and -1.414214. If the rows 2 3 and 3 2
  // counted twice, the largest would be the root of 5, about 2.236.
  EXPECT_TRUE(script.run("gev(n=2)=out;").out.shows({"1 1.414214", "2 -1.414214"}));
  EXPECT_TRUE(near(script.file("out").rows(), rows_of("1 0.5 -0.5; 2 0.707107 0.707107; 3 0.5 -0.5")));
  // Of a graph with three nodes two eigenvalues can be had, but not three.
  EXPECT_TRUE(script.run("gev(n=3)=out;").failed_with("n=3 exceeds maximum"));
}

// A pair that several rows join in one direction has an edge for each row. The numbers are those of networkx
// with MultiGraph and MultiDiGraph: the largest eigenvalue of the adjacency matrix by numpy's eigvalsh, and
// the number, the least and the largest value of the simple paths (all_simple_edge_paths, loops left out).
TEST(RepeatedRows, CountOnceForEachRow) {
  const std::string rows = "1 2 1; 1 2 1; 2 3 1; 3 3 2; 1 3 4; 3 4 0; 4 1 2; 5 5 1; 6 7 -1";
  const GraphScript undirected("gt=1", rows);
  EXPECT_TRUE(undirected.run("gev(n=1)=out;").out.shows({"1 3.408148"}));
  undirected.write("pairs", "1 2\n2 4\n");
  // Nodes 1 and 2 are joined by two direct edges, by the way over 3 and by the way over 4 and 3,
  // so there are 4 paths, 2 of them the shortest. With gt=1 the stored values do not matter and
  // each edge counts as 1.
  expect_records(undirected, {{"gep(if=pairs)", "1 2 1 2 4 2 1 1 3 3; 2 4 2 4 6 3 2 2 3 3"}});

  const GraphScript directed("gt=4", rows);
  directed.write("pairs", "1 2\n1 3\n1 4\n");
  // After the number of paths come the number of shortest ones, then edges and value of the
  // shortest and of the longest. From 1 to 3 there are 3 paths: two over node 2 with the value 2,
  // and the direct edge with the value 4.
  expect_records(directed,
                 {{"gep(if=pairs)", "1 2 1 2 2 2 1 1 1 1; 1 3 1 3 3 2 2 2 1 4; 1 4 1 4 3 2 3 2 2 4"}});
}

TEST(Gev, FailsAndKeepsItsFilesWhenNoPairIsAccepted) {
  const Scratch folder;
  for (const std::string name : {"out", "prot"}) folder.write(name, "old\n");
  // A path of 100 nodes, for which three iterations are too few. Both files exist beforehand, so a
  // command that opened them before it had a result would show here.
  const Outcome run =
      folder.run("nvar(noc=99, I=case, J=case+1, V=1);\ngdd(gt=1)=I,J,V;\ngev(mxit=3, prot=prot)=out;");
  EXPECT_TRUE(run.failed_with("No success"));
  EXPECT_TRUE(run.out.shows({"Iterations performed 3"}));
  for (const std::string name : {"out", "prot"}) EXPECT_EQ(folder.file(name).str(), "old\n");
}

// As numpy's eigvalsh refuses a matrix that holds infinite values.
TEST(Gev, RefusesEdgeValuesThatAreNotFinite) {
  const Scratch folder;
  folder.write("out", "old\n");
  // The product 1e308*10 overflows to infinity in case 2 alone. The other cases keep finite
  // values, and the edges form the ring 1 2 3 4.
  const Outcome run = folder.run(
      "nvar(noc=4, I=case, J=case%4+1, V<8>=if(eq(case,2),1e308*10,case));\ngdd(gt=2)=I,J,V;\ngev=out;");
  EXPECT_TRUE(run.failed_with("Error: graph 1 holds 1 value that is not finite."));
  EXPECT_EQ(folder.file("out").str(), "old\n");
}

TEST(Gpro, ReproducesDistancesThatFitThePlane) {
  // Three points with the sides 3, 4 and 5 form a triangle in the plane. The second graph gives no
  // distance for 1 and 2, which leaves the points free to fit the other two.
  for (const std::string rows : {"1 2 3; 1 3 4; 2 3 5", "1 3 4; 3 2 5"}) {
    const GraphScript script("gt=2", rows);
    EXPECT_TRUE(script.run("gpro(df=fit, pcf=plot, tols=1e-7)=out;\ncf=plot;").succeeded());
    EXPECT_TRUE(near(script.file("fit").column(3), script.file("fit").column(2), 1e-4));
  }
  EXPECT_TRUE(GraphScript("gt=2", "1 2 1; 3 4 1").run("gpro=out;").failed_with("not connected"));
}

TEST(AssignmentCommands, WriteThePermutedTables) {
  const GraphScript script("gt=4", "1 1 5.9 2; 1 2 1 1; 2 1 3 9; 2 2 4 -1", true);
  // Giving 1 to 2 and 2 to 1 costs 1 + 3, less than the diagonal. In the side file the columns are
  // swapped so that the chosen entries stand on the diagonal, and 5.9 has become the whole number
  // 5.
  expect_records(script, {{"gap(df=side)", "1 2; 2 1"}});
  EXPECT_TRUE(near(script.file("side").rows(), rows_of("1 5; 4 3")));
  // The best value 12 covers only the entries off the diagonal, 3*1 + 1*9. The checked value adds
  // the diagonal, 4*2 + 5*0, where the missing -1 counts as 0.
  EXPECT_TRUE(script.run("gqap(df=side)=out;").out.shows({"Best cost value 12", "Checked cost value 20"}));
  EXPECT_TRUE(
      near(script.file("side").rows(), rows_of("1 1 1 1 4 2; 1 2 1 2 3 1; 2 1 2 1 1 9; 2 2 2 2 5 0")));
  EXPECT_TRUE(GraphScript("gt=4", "1 2 1e30").run("gap=out;").failed_with("edge values too large"));
  EXPECT_TRUE(run_script("gloc;").out.contains("post: 2 2 1"));
}

// In the patterns of n=2 the first place changes fastest. An m larger than n gives the same as m
// equal to n, and each permutation of opt=4 follows from the one before by swapping two
// neighbours.
TEST(Com, ListsEachKindOfPattern) {
  expect_records(GraphScript("gt=4", "1 2 1"),
                 {
                     {"com(n=2)", "1 0 0; 2 1 0; 3 0 1; 4 1 1"},
                     {"com(opt=2, n=3, m=2)", "1 0 1; 2 0 2; 3 1 2"},
                     {"com(opt=2, n=2, m=5)", "1 0 1"},
                     {"com(opt=7, n=3)", "1 0; 2 1; 3 2"},
                     {"com(opt=4, n=3)", "1 0 1 2; 2 1 0 2; 3 1 2 0; 4 2 1 0; 5 2 0 1; 6 0 2 1"},
                 });
}

// The counts are those of Python's math.comb and math.factorial; 20! is the last factorial below 2^63.
TEST(Com, RefusesMoreThanAHundredMillionRecords) {
  // The counts are 9^9, 40 over 20, 2^27 and 12!. A count that would leave the range of 64 bits is
  // given as "at least" the last product that still fits: 20! for 101 items, and 2147483647^2 for
  // the largest n and m.
  const std::pair<std::string, std::string> cases[] = {
      {"com(n=9)", "387420489"},
      {"com(opt=2, n=40, m=20)", "137846528820"},
      {"com(opt=3, n=2, m=27)", "134217728"},
      {"com(opt=4, n=12)", "479001600"},
      {"com(opt=4, n=101)", "at least 2432902008176640000"},
      {"com(opt=3, n=2147483647, m=2147483647)", "at least 4611686014132420609"},
  };
  const Scratch folder;
  folder.write("out", "kept\n");
  for (const auto& [command, count] : cases) {
    const Outcome run = folder.run(command + "=out;");
    EXPECT_TRUE(
        run.failed_with("Error: too many records for the patterns: " + count + " (at most 100000000)."))
        << command;
    // The refusal has to come before the command reports its option, and before it opens the
    // output, which the check after the loop shows.
    EXPECT_TRUE(run.out.lacks("Option")) << command;
  }
  EXPECT_EQ(folder.file("out").str(), "kept\n");
}

TEST(ClusterCommands, OnAFullDeviceDoNotSayThatTheyWroteTheirFiles) {
  const GraphScript script("gt=2", "1 2 3; 1 3 4; 2 3 5");
  // The device /dev/full can be opened, but each write to it fails for lack of space. An error may
  // thus show only when buffered output is flushed, so a file may be reported as written only
  // after that.
  for (const std::string command : {"hcls=/dev/full;", "hcls(pcf=/dev/full)=out;", "gpro(df=/dev/full)=out;",
                                    "gpro(pcf=/dev/full)=out;"}) {
    const Outcome run = script.run(command);
    EXPECT_TRUE(run.failed_on_full_device("written to: /dev/full")) << command;
    EXPECT_TRUE(run.out.lacks("Output file for plot")) << command;
  }
}

}  // namespace
}  // namespace zub::test
