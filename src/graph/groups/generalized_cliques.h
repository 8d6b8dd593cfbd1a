#pragma once

// Sets of nodes that are close to each other in an undirected graph whose values are lengths: the cliques,
// clans and clubs of Mokken (1979). Each set, and each list of sets, is in ascending order.

#include <optional>

#include "graph/core/graph.h"

namespace zub::graphs {

using NodeSets = Array<Nodes>;

struct Closeness {
  double max_length;  ///< of the shortest path between two members
  Index min_size;     ///< of a set
};

/// The maximal sets whose members are close in the whole graph; nothing if there are more than `max_sets`.
/// `on_node` is told each node whose distances are about to be measured.
std::optional<NodeSets> g_gclfind(const Graph& graph, Closeness closeness, Index max_sets,
                                  const std::function<void(Node)>& on_node);

/// Whether the members are also close over paths within their set. That makes a clique a clan.
bool g_gclcheck(const Graph& graph, NodeSpan members, double max_length);

/// The clubs: the maximal subsets of the `cliques` that pass this test.
NodeSets g_gclclubs(const Graph& graph, const NodeSets& cliques, Closeness closeness);

}  // namespace zub::graphs
