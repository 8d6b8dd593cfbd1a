// The path algorithms against brute force.

#include "graph/paths/directed_cycles.h"
#include "graph/paths/flow.h"
#include "graph/paths/shortest_paths.h"
#include "graph/paths/simple_paths.h"
#include "small_graphs.h"

namespace zub::graphs {
namespace {

// Brute force supplies the expected values and three calculations are held against them: the
// distance matrix, the transitive closure and the search from one source. One ShortestPaths object
// serves all sources, so nothing of one search may leak into the next.
TEST(ShortestPaths, AreTheShortestOfAllPaths) {
  for_random_graphs(Direction::directed, 6, [](const Graph& graph) {
    const auto matrix = distance_matrix(graph);
    const auto closure = transitive_closure(graph);
    ShortestPaths paths(graph);
    for (Node from = 0; from < graph.size(); ++from) {
      const auto expected = distances_from(graph, from);
      paths.g_sp1(from);
      for (Node to = 0; to < graph.size(); ++to) {
        EXPECT_EQ(paths.distances()[to], expected[to]);
        EXPECT_EQ(matrix(from, to), expected[to]);
        // The diagonal needs its own rule. A source is at distance 0 from itself by the path of
        // one node, but the closure holds it only if it has a loop; a longer cycle through it does
        // not count.
        EXPECT_EQ(closure(from, to), from == to ? graph.joins(to, to) : expected[to] >= 0);
      }
    }
  });
}

TEST(CycleSearch, FindsWhatAnUnprunedSearchFindsInTheSameOrder) {
  for_random_graphs(Direction::directed, 7, [](const Graph& graph) {
    for (const Index max_length : {2, 4, 7}) {
      NodeLists expected;
      NodeLists found;
      CycleSearch search(graph, {.length = max_length});
      for (Node start = 0; start < graph.size(); ++start) {
        EXPECT_TRUE(search.cycles_from(start, [&](NodeSpan cycle) { found.push_back(as_list(cycle)); }));
        for (const NodeList& path : simple_paths(graph, start)) {
          // A cycle is counted from its smallest node alone: 0-1-2 is expected as {0, 1, 2} and
          // not again as {1, 2, 0}. A loop is the path of one node, of length 1.
          const bool is_cycle = graph.joins(path.back(), start) && std::ranges::min(path) == start;
          if (is_cycle && std::ssize(path) <= max_length) expected.push_back(path);
        }
      }
      EXPECT_EQ(found, expected);
    }
  });
}

TEST(CycleSearch, DoesNotWalkTheExponentiallyManyPathsOfADeadEnd) {
  // All forward edges among 60 nodes, and one way back that leads through node 1, where every path begins.
  Array<Edge> edges{{0, 1}, {1, 0}, {59, 1}};
  for (Node from = 1; from < 60; ++from) {
    for (Node to = from + 1; to < 60; ++to) edges.push_back({from, to});
  }
  // From 0 and 1 the forward edges give 2^58 simple paths, one for each subset of the nodes 2 to
  // 59. They can only return to node 1, which they have already passed, so {0, 1} is the only
  // cycle through 0.
  const Graph graph(60, edges, Direction::directed);
  NodeLists found;
  CycleSearch(graph, {}).cycles_from(0, [&](NodeSpan cycle) { found.push_back(as_list(cycle)); });
  EXPECT_EQ(found, (NodeLists{{0, 1}}));
}

TEST(PathSummary, CountsValuesThatDifferByRoundingAsEqual) {
  PathSummary summary(4);
  summary.add(Nodes{0, 2, 3}, 1);
  // As doubles 0.1 + 0.2 is slightly more than 0.3, yet both paths must count as shortest. The
  // first path, of value 1, is dropped with its pass through node 2; node 1 keeps its pass.
  summary.add(Nodes{0, 1, 3}, 0.1 + 0.2);
  summary.add(Nodes{0, 3}, 0.3);
  EXPECT_EQ(summary.GSCON_NSP, 2);
  EXPECT_EQ(summary.GSCON_MINLEN, 1);
  EXPECT_EQ(summary.passes, (Array<Index>{0, 1, 0, 0}));
}

// The sum of the arcs that leave `side`; loops and arcs within it add nothing.
double cut_capacity(const Graph& graph, const NodeList& side) {
  double capacity = 0;
  for (const Node node : side) {
    for (const Arc& arc : graph.arcs(node)) capacity += std::ranges::count(side, arc.to) ? 0 : arc.value;
  }
  return capacity;
}

TEST(FlowNetwork, MaximalFlowIsTheSmallestCut) {
  for_random_graphs(Direction::directed, 8, [](const Graph& graph) {
    FlowNetwork network(graph);
    for (Node target = 1; target < graph.size(); ++target) {
      double smallest = DBLMAX;
      for (const NodeList& side : subsets(graph.size())) {
        // Subsets are ascending and never empty, so node 0 is in one exactly if it comes first.
        if (side[0] == 0 && !std::ranges::count(side, target))
          smallest = std::min(smallest, cut_capacity(graph, side));
      }
      // A negative result is taken as no flow, which agrees with a smallest cut of 0.
      EXPECT_EQ(std::max(network.maximal_flow(0, target), 0.0), smallest);
    }
  });
}

}  // namespace
}  // namespace zub::graphs
