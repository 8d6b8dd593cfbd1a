#pragma once

// Compact sets of an undirected graph: groups whose inner edges are all shorter than any edge that leaves
// them.

#include "graph/core/graph.h"

namespace zub::graphs {

struct CompactSet {
  Nodes members;    ///< in ascending order
  double diameter;  ///< the largest value inside
  double leaving;   ///< the smallest value of an edge that leaves
};

/// The compact sets of each component, from its minimum spanning tree in `trees`, in the order in which
/// Kruskal's method forms them. So a set follows those that it contains.
Lists<CompactSet> g_cset(const Graph& graph, const Lists<Edge>& trees);

/// A graph whose maximal compact sets have each been drawn together into their first member.
struct Contraction {
  Array<int> sizes;  ///< how many nodes each node stands for; 0 for the other members of a set
  Graph graph;       ///< its `value` for a pair is the smallest between what the two stand for
};

Contraction contract(const Graph& graph, std::span<const CompactSet> sets);

}  // namespace zub::graphs
