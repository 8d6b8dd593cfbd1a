#pragma once

// Depth-first search, and the components that it finds. Everything here takes linear time.

#include "graph/core/graph.h"

namespace zub::graphs {

/// Searches a graph, which may have several edges for a pair, taking each node's edges in list order.
class DepthFirstSearch {
 public:
  explicit DepthFirstSearch(const Graph& graph);

  /// Marks `start` and all unmarked nodes that it reaches, and returns them in the order of their discovery
  /// (none if `start` was marked). They are valid until the next call.
  NodeSpan u_visit(Node start);

  /// Like `u_visit`, after forgetting the earlier searches at the cost of the nodes that they reached.
  NodeSpan reach(Node start);

  /// Keeps all searches away from `node`.
  void exclude(Node node) { marked_[node] = true; }

  bool marked(Node node) const { return marked_[node]; }

  /// The edge over which a marked node was discovered, seen from that node; to `no_node` for a start.
  const Arc& parent(Node node) const { return parents_[node]; }

  /// The marked nodes in the order in which their search was completed.
  NodeSpan finished() const { return finished_; }

 private:
  const Graph& graph_;
  Flags marked_;
  Array<Arc> parents_;
  Nodes discovered_;
  Nodes finished_;
};

/// The components of an undirected graph, ordered by their lowest nodes, each with a depth-first spanning
/// tree rooted there.
struct Components {
  Lists<Node> visited;  ///< the nodes of each component in the order of their discovery
  Lists<Node> members;  ///< the same in ascending order
  Array<int> of_node;   ///< the component of each node
  Array<Arc> parents;   ///< the tree edge from each node towards its root; to `no_node` for a root

  Index size() const { return visited.size(); }

  /// The number of components of a single node.
  Index isolated() const;
};

Components find_components(const Graph& graph);

/// For each node a representative of its strong component in the graph of the nodes from `first` on;
/// `no_node` for the nodes before. Kosaraju's method; `backward` is the reversed graph.
Nodes strong_components(const Graph& forward, const Graph& backward, Node first);

}  // namespace zub::graphs
