// Spanning trees, cut nodes and undirected cycles against brute force.

#include <set>

#include "base/sorting.h"
#include "graph/connectivity/all_spanning_trees.h"
#include "graph/connectivity/cut_nodes.h"
#include "graph/connectivity/spanning_forest.h"
#include "graph/connectivity/undirected_cycles.h"
#include "graph/trees/rooted_tree.h"
#include "small_graphs.h"

namespace zub::graphs {
namespace {

// The check gets the first component alone, so it can rely on every node being reachable, but it
// must cope with fewer than max_nodes nodes, even a single one.
void for_connected_graphs(int max_nodes, const std::function<void(const Graph&)>& check) {
  for_random_graphs(Direction::undirected, max_nodes,
                    [&](const Graph& graph) { check(induced(graph, find_components(graph).members[0])); });
}

/// Every choice of a neighbour as parent that leads all nodes to node 0.
std::multiset<NodeList> all_trees(const Graph& graph) {
  NodeLists choices{{no_node}};
  for (Node node = 1; node < graph.size(); ++node) {
    // The old lists are moved out first, because the loop refills the same vector. On the path
    // 0-1-2, node 1 can take 0 or 2 and node 2 can take 1, which gives two lists.
    for (const NodeList& choice : std::exchange(choices, {})) {
      for (const Arc& arc : graph.arcs(node)) choices.emplace_back(choice).push_back(arc.to);
    }
  }
  std::multiset<NodeList> trees;
  for (const NodeList& parents : choices) {
    // Starts from the entries of a list, not from its nodes: a node reaches the root if its parent
    // does, and the no_node of node 0 passes at once. The step limit ends cycles: if 1 and 2 are
    // each other's parents, three steps in a graph of three nodes still end above 0.
    const auto reaches_root = [&](Node node) {
      for (Index step = 0; step < graph.size() && node > 0; ++step) node = parents[node];
      return node <= 0;
    };
    if (std::ranges::all_of(parents, reaches_root)) trees.insert(parents);
  }
  return trees;
}

TEST(SpanningTrees, AreEachListedOnceAndIncludeTheExtremeOnes) {
  for_connected_graphs(6, [](const Graph& graph) {
    std::multiset<NodeList> listed;
    std::set<double> totals;
    for_each_spanning_tree(graph, [&](NodeSpan parents) {
      listed.insert(as_list(parents));
      double total = 0;
      for (Node node = 1; node < graph.size(); ++node) total += graph.value(node, parents[node]);
      totals.insert(total);
    });
    EXPECT_EQ(listed, all_trees(graph));

    for (const TreeMethod method : {TreeMethod::kruskal, TreeMethod::prim}) {
      for (const Goal goal : {Goal::minimum, Goal::maximum}) {
        const Lists<Edge> forest = spanning_forest(graph, find_components(graph), method, goal);
        double total = 0;
        for (const Edge& edge : forest[0]) total += edge.value;
        // The comparison is exact although the edges are added in another order than above, so the
        // edge values must have sums that a double holds without rounding.
        EXPECT_EQ(total, goal == Goal::minimum ? *totals.begin() : *totals.rbegin());
        EXPECT_TRUE(g_tree(Graph(graph.size(), forest[0], Direction::directed)));
      }
    }
  });
}

TEST(CutNodes, AreThoseWhoseRemovalAddsComponents) {
  for_random_graphs(Direction::undirected, 9, [](const Graph& graph) {
    const Components components = find_components(graph);
    const Flags is_cut = find_cut_nodes(graph, components);
    for (Node node = 0; node < graph.size(); ++node) {
      Nodes others = identity_order(graph.size());
      std::erase(others, node);
      // The comparison is strict because removing an end of the path 0-1-2 leaves one component,
      // whereas removing node 1 leaves two.
      EXPECT_EQ(is_cut[node], find_components(induced(graph, others)).size() > components.size()) << node;
    }
  });
}

using EdgeSet = unsigned;

std::vector<EdgeSet> edge_sets(const Graph& graph, const Lists<Node>& cycles) {
  const auto table = incidence(cycles, undirected_edges(graph));
  std::vector<EdgeSet> sets(table.rows());
  for (Index cycle = 0; cycle < table.rows(); ++cycle) {
    // Packs the row into bits, first edge highest: 1 0 1 1 becomes 1, 2, 5, 11. The number of
    // edges must not exceed the bits of EdgeSet.
    for (const auto used : table.row(cycle)) sets[cycle] = 2 * sets[cycle] + used;
  }
  return sets;
}

TEST(UndirectedCycles, AreTheMinimalSumsOfFundamentalCyclesInTheirOrder) {
  for_connected_graphs(6, [](const Graph& graph) {
    const CycleBasis basis(graph);
    EXPECT_EQ(basis.size(), graph.arc_count() / 2 - graph.size() + 1);
    std::vector<EdgeSet> sums;
    for (const EdgeSet cycle : edge_sets(graph, basis.cycles())) {
      // Loops over a copy, since push_back may move the vector. The order is part of the test:
      // cycles a, b, c give a, a^b, b, a^c, a^b^c, b^c, c.
      for (const EdgeSet earlier : std::vector(sums)) sums.push_back(earlier ^ cycle);
      sums.push_back(cycle);
    }
    std::vector<EdgeSet> minimal;
    for (const EdgeSet sum : sums) {
      // Drops a sum that contains another one, such as 101 when 100 is also a sum; two disjoint
      // cycles together go this way.
      if (std::ranges::none_of(sums, [&](EdgeSet part) { return part != sum && (part & ~sum) == 0; }))
        minimal.push_back(sum);
    }
    EXPECT_EQ(edge_sets(graph, all_cycles(graph, basis)), minimal);
  });
}

}  // namespace
}  // namespace zub::graphs
