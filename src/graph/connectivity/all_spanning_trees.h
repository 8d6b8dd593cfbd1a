#pragma once

#include "graph/core/graph.h"

namespace zub::graphs {

/// Shows `visit` every spanning tree of a connected undirected graph without loops, as the parent of each
/// node when the tree hangs from node 0, whose own parent is `no_node`.
///
/// A tree is grown as in McIlroy's generator (1969): the lowest node next to it either joins it, over any of
/// the edges that lead there, or gives up these edges and waits for others.
void for_each_spanning_tree(const Graph& graph, const NodesVisitor& visit);

}  // namespace zub::graphs
