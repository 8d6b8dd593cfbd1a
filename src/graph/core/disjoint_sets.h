#pragma once

#include <utility>

#include "graph/core/graph.h"

namespace zub::graphs {

/// A partition of the nodes that grows coarser: union by size with path halving.
class DisjointSets {
 public:
  explicit DisjointSets(Index nodes) : links_(nodes, -1) {}

  /// The node that stands for the set of `node`.
  Node root(Node node) {
    while (links_[node] >= 0) {
      if (const Node grandparent = links_[links_[node]]; grandparent >= 0) links_[node] = grandparent;
      node = links_[node];
    }
    return node;
  }

  Index size(Node node) { return -links_[root(node)]; }

  /// Unites the sets of `x` and `y`, and tells whether they were different. The root of the larger one, or
  /// else that of `x`, stays.
  bool g_ufind(Node x, Node y) {
    x = root(x);
    y = root(y);
    if (x == y) return false;
    if (size(y) > size(x)) std::swap(x, y);
    links_[x] += links_[y];
    links_[y] = x;
    return true;
  }

 private:
  Array<int> links_;  ///< the parent of a node; for a root, minus the size of its set
};

}  // namespace zub::graphs
