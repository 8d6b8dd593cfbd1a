/*
 * Computes what one owner holds of the nodes it reaches, by repeating a sum over their holders
 * until the values settle or the iterations run out. A depth-first search supplies the nodes and a
 * first estimate.
 */
#include "graph/ownership/integrated_shares.h"

#include <cmath>

namespace zub::graphs {

IntegratedShares::IntegratedShares(const Graph& graph, int max_iterations, double tolerance)
    : graph_(graph),
      owners_(reversed(graph)),
      max_iterations_(max_iterations),
      tolerance_(tolerance),
      search_(graph),
      shares_(graph.size()) {}

Holdings IntegratedShares::of(Node owner) {
  // The iteration starts from the products of the shares along the paths of the search.
  const NodeSpan reached = search_.reach(owner);
  shares_[owner] = 1;
  for (const Node node : reached.subspan(1)) {
    const Arc& parent = search_.parent(node);
    shares_[node] = shares_[parent.to] * parent.value;
  }

  Holdings result;
  for (const Node node : sorted(reached)) {
    result.reached.push_back({node, std::max(0.0, graph_.value(owner, node)), shares_[node]});
  }
  for (; result.iterations < max_iterations_; ++result.iterations) {
    // The new values are all computed before shares_ changes, so a round builds only on the one
    // before.
    for (Holding& holding : result.reached) holding.integrated = next_share(owner, holding.node);
    double change = 0;
    for (const Holding& holding : result.reached) {
      change = std::max(change, std::abs(holding.integrated - shares_[holding.node]));
      shares_[holding.node] = holding.integrated;
    }
    if (change <= tolerance_) break;
  }
  // For a later owner, next_share must read 0 for holders outside its reach.
  for (const Node node : reached) shares_[node] = 0;
  return result;
}

double IntegratedShares::next_share(Node owner, Node node) const {
  double share = 0;
  for (const auto [holder, value] : owners_.arcs(node)) {
    // The owner's own holding counts in full, whatever comes back to it in a circle. If it holds
    // 0.5 of node 1, which holds 0.4 of node 2, which holds 0.1 of node 1, the estimates 0.5 and
    // 0.2 become 0.52 and 0.2.
    if (holder != node && value > 0) share += holder == owner ? value : value * shares_[holder];
  }
  return share;
}

}  // namespace zub::graphs
