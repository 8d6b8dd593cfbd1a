#pragma once

#include <optional>

#include "graph/core/graph.h"

namespace zub::graphs {

/// A rooted tree. Links that do not exist are `no_node`.
struct TreeData {
  Nodes GT_EI;         ///< the higher end of each edge; the edges are ordered by this end, then by the other
  Nodes GT_EJ;         ///< the lower end of each edge
  Array<float> GT_EV;  ///< the value of the edge from each node to its parent; 0 for the root
  Nodes GT_PR;         ///< the parent of each node
  Nodes GT_SU;         ///< its first child
  Nodes GT_FR;         ///< its next sibling
  Node GT_RT = 0;      ///< the root

  Index size() const { return std::ssize(GT_PR); }
  Nodes children(Node node) const;

  /// Whether at most one edge touches `node`, be it the root.
  bool is_end(Node node) const;

  /// The subtree of `top` depth first, each node before its children.
  Nodes preorder(Node top) const;
};

/// The graph as a rooted tree, if it is one when directions and loops are ignored. Without a `root`, that is
/// the node which remains when leaves are stripped round after round.
std::optional<TreeData> g_tree(const Graph& graph, Node root = no_node);

}  // namespace zub::graphs
