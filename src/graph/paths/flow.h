#pragma once

#include "graph/core/search.h"

namespace zub::graphs {

inline constexpr double no_flow = -1;

/// Maximal flows through a directed graph whose values are capacities and which may have several edges for a
/// pair. The method of Edmonds and Karp (1972): augmenting along shortest paths, in O(n e^2) time at worst.
class FlowNetwork {
 public:
  explicit FlowNetwork(const Graph& graph);

  /// The maximal flow between two different nodes that avoids the node `removed`. It is `no_flow` when not
  /// even an edge of capacity 0 leads to `target` from a node that the source can supply.
  double maximal_flow(Node source, Node target, Node removed = no_node);

  /// Whether `node` lies on the source's side of the minimum cut of the last flow.
  bool on_source_side(Node node) const { return arrival_[node] != unreached; }

 private:
  static constexpr Index unreached = -1;
  static constexpr Index at_source = -2;

  /// Links come in pairs: 2e runs along edge e, and 2e + 1 against it.
  struct Link {
    Node to;
    double capacity;
    double residual;
  };

  bool find_path(Node source, Node target, Node removed);
  double augment(Node target);
  bool borders_source_side(Node node) const;

  Array<Link> links_;
  Lists<Index> leaving_;  ///< the links that leave each node
  Array<Index> arrival_;  ///< the link over which the last search reached each node
  Nodes reached_;
};

/// How much of the maximal flows survives the removal of single nodes.
class FlowControl {
 public:
  explicit FlowControl(const Graph& graph)
      : backward_(reversed(graph)), network_(graph), from_source_(graph), to_target_(backward_) {}

  /// The maximal flow without each node; `no_flow` for the two ends and for nodes that do not lie between
  /// them.
  Array<double> flows_without(Node source, Node target);

 private:
  Graph backward_;
  FlowNetwork network_;
  DepthFirstSearch from_source_;
  DepthFirstSearch to_target_;
};

}  // namespace zub::graphs
