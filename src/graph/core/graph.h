#pragma once

// The read-only view of a graph that all algorithms work on.

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "base/array.h"
#include "graph/core/lists.h"

namespace zub::graphs {

/// A node index, from 0.
using Node = int;
using Nodes = Array<Node>;
using NodeSpan = std::span<const Node>;

/// Receives the paths, cycles or sets that a search finds. The nodes are valid during the call only.
using NodesVisitor = std::function<void(NodeSpan)>;

/// A yes or no for each node.
using Flags = Array<std::uint8_t>;

inline constexpr Node no_node = -1;
inline constexpr double no_edge = -1;

/// Values of 0 or more are edges.
constexpr bool is_edge(double value) { return value >= 0; }

enum class Direction { undirected, directed };
enum class Goal { minimum, maximum };

constexpr bool is_better(double value, double other, Goal goal) {
  return goal == Goal::minimum ? value < other : value > other;
}

struct Edge {
  Node from;
  Node to;
  double value = 1;
};

/// An edge as the node that it leaves sees it.
struct Arc {
  Node to;
  double value;
};

/// Lists for each node the edges that leave it, by ascending target. No value is negative. An undirected edge
/// is listed at both ends, a loop once. Only where a function says so may a pair have several edges.
class Graph {
 public:
  explicit Graph(Lists<Arc> arcs) : arcs_(std::move(arcs)) {}

  /// Several edges of one pair keep their order.
  Graph(Index nodes, std::span<const Edge> edges, Direction direction);

  /// The number of nodes.
  Index size() const { return arcs_.size(); }
  Index arc_count() const { return std::ssize(arcs_.items()); }

  std::span<const Arc> arcs(Node node) const { return arcs_[node]; }
  Index degree(Node node) const { return std::ssize(arcs_[node]); }

  /// The value of the (first) edge of the pair, or `no_edge`. By bisection.
  double value(Node from, Node to) const;
  bool joins(Node from, Node to) const { return is_edge(value(from, to)); }

  /// The largest edge value; 0 without edges.
  double largest_value() const;

 private:
  Lists<Arc> arcs_;
};

/// The graph with every edge turned round, whose lists hold the predecessors.
Graph reversed(const Graph& graph);

Graph without_loops(const Graph& graph);

/// The undirected graph that joins the distinct nodes which `graph` does not join.
Graph complement(const Graph& graph);

/// The edges between distinct `members`, whose positions become the node indices. The cost does not depend on
/// the size of the whole graph.
Graph induced(const Graph& graph, NodeSpan members);

/// The edges of an undirected graph with `from` < `to`, in ascending order of the pairs.
Array<Edge> undirected_edges(const Graph& graph);

/// Orders edges by `from`, then by `to`.
inline bool pair_before(const Edge& a, const Edge& b) {
  return a.from != b.from ? a.from < b.from : a.to < b.to;
}

/// A copy in ascending order.
Nodes sorted(NodeSpan nodes);

}  // namespace zub::graphs
