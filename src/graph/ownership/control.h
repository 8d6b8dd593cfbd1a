#pragma once

// Control in a directed graph whose values are shares and which may have several edges for a pair. A node
// controls another when it holds more than a threshold of it, together with the nodes that it controls.

#include "graph/core/graph.h"

namespace zub::graphs {

/// Follows the control of one node after another, at the cost of the edges around the nodes controlled.
class ControlChains {
 public:
  static constexpr int uncontrolled = -1;

  /// The threshold must not be negative.
  ControlChains(const Graph& graph, double threshold);

  /// The nodes that `start` controls, round by round.
  NodeSpan controlled_by(Node start);

  /// The round in which the last start gained control of `node`; 0 for itself.
  int level(Node node) const { return states_[node].level; }

  /// What it held of `node` in that round, or holds in the end if it does not control it.
  double share(Node node) const { return states_[node].share; }

  /// The reversed graph.
  const Graph& owners() const { return owners_; }

 private:
  struct State {
    int level = uncontrolled;
    int last_round = 0;  ///< in which `share` was computed
    double share = 0;
  };

  void evaluate(Node node, int round);

  const Graph& graph_;
  Graph owners_;
  double threshold_;
  Array<State> states_;
  Nodes touched_;
  Nodes controlled_;
};

/// Who holds the shares of a node. Each `Arc` names an owner and its share.
struct Owners {
  Array<Arc> direct;    ///< those with a share above 0
  Array<Arc> ultimate;  ///< the same shares, added up by who stands behind them, in order of first appearance
};

/// `behind` gives for each node its ultimate owner, or the node itself.
Owners owners_of(std::span<const Arc> shares, NodeSpan behind);

}  // namespace zub::graphs
