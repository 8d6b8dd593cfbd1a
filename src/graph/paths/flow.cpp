/*
 * Finds maximal flows by sending amounts along paths with capacity left until a search no longer
 * gets to the target, and repeats this without one node at a time. The searches share arrival_:
 * find_path records the link into each node, augment walks these links back, and the marks of the
 * last, failed search give the source's side of the cut. Residuals are reset for each flow, so one
 * network serves many.
 */
#include "graph/paths/flow.h"

#include <limits>

namespace zub::graphs {
namespace {

Index opposite(Index link) { return link ^ 1; }
bool runs_against_edge(Index link) { return link % 2 == 1; }

}  // namespace

FlowNetwork::FlowNetwork(const Graph& graph) : arrival_(graph.size(), unreached) {
  for (Node node = 0; node < graph.size(); ++node) {
    for (const Arc& arc : graph.arcs(node)) {
      links_.push_back({.to = arc.to, .capacity = arc.value});
      links_.push_back({.to = node, .capacity = 0});
    }
  }
  // A link's origin is stored only as the end of its opposite.
  leaving_ = Lists<Index>::grouped(
      graph.size(), std::ssize(links_), [&](Index link) { return links_[opposite(link)].to; },
      [](Index link) { return link; });
}

double FlowNetwork::maximal_flow(Node source, Node target, Node removed) {
  for (Link& link : links_) link.residual = link.capacity;
  if (!find_path(source, target, removed)) return borders_source_side(target) ? 0 : no_flow;
  double total = 0;
  do {
    total += augment(target);
  } while (find_path(source, target, removed));
  return total;
}

/// Breadth-first search over the links that have capacity left.
bool FlowNetwork::find_path(Node source, Node target, Node removed) {
  for (const Node node : reached_) arrival_[node] = unreached;
  reached_.assign(1, source);
  arrival_[source] = at_source;
  for (Index next = 0; next < std::ssize(reached_); ++next) {
    for (const Index link : leaving_[reached_[next]]) {
      const Node to = links_[link].to;
      if (!(links_[link].residual > 0) || to == removed || arrival_[to] != unreached) continue;
      arrival_[to] = link;
      reached_.push_back(to);
      if (to == target) return true;
    }
  }
  return false;
}

/// Sends as much as possible along the path found, and returns the amount.
double FlowNetwork::augment(Node target) {
  const auto before = [&](Index link) { return arrival_[links_[opposite(link)].to]; };
  double amount = std::numeric_limits<double>::infinity();
  for (Index link = arrival_[target]; link != at_source; link = before(link)) {
    amount = std::min(amount, links_[link].residual);
  }
  for (Index link = arrival_[target]; link != at_source; link = before(link)) {
    links_[link].residual -= amount;
    // Capacity added against the flow lets a later path undo this one. Over residuals 3 and 5 the
    // amount is 3, which leaves 0 and 2 and adds 3 to each opposite.
    links_[opposite(link)].residual += amount;
  }
  return amount;
}

bool FlowNetwork::borders_source_side(Node node) const {
  // A link against an edge leads from its head to its tail, so this finds edges into `node` from
  // nodes that the failed search reached, even those without capacity.
  return std::ranges::any_of(
      leaving_[node], [&](Index link) { return runs_against_edge(link) && on_source_side(links_[link].to); });
}

Array<double> FlowControl::flows_without(Node source, Node target) {
  Array<double> flows(backward_.size(), no_flow);
  to_target_.reach(target);
  for (const Node node : from_source_.reach(source)) {
    if (node == source || node == target || !to_target_.marked(node)) continue;
    // A node between the ends whose removal cuts every way gets 0, since `no_flow` marks nodes
    // that do not lie between them.
    flows[node] = std::max(0.0, network_.maximal_flow(source, target, node));
  }
  return flows;
}

}  // namespace zub::graphs
