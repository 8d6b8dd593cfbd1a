/*
 * Grows the set of nodes that one start controls, round by round, and separately adds up shares by
 * who stands behind them. controlled_by walks a list that evaluate extends, so nodes come up in
 * the order of their rounds. The returned span views a member that the next call overwrites.
 */
#include "graph/ownership/control.h"

#include <map>

namespace zub::graphs {

ControlChains::ControlChains(const Graph& graph, double threshold)
    : graph_(graph), owners_(reversed(graph)), threshold_(threshold), states_(graph.size()) {}

NodeSpan ControlChains::controlled_by(Node start) {
  for (const Node node : touched_) states_[node] = {};
  touched_.assign(1, start);
  controlled_.assign(1, start);
  states_[start].level = 0;

  // Only what a newly controlled node holds can have changed.
  for (Index next = 0; next < std::ssize(controlled_); ++next) {
    const int round = level(controlled_[next]) + 1;
    for (const Arc& arc : graph_.arcs(controlled_[next])) evaluate(arc.to, round);
  }
  return NodeSpan(controlled_).subspan(1);
}

void ControlChains::evaluate(Node node, int round) {
  State& state = states_[node];
  // Once per round is enough, since the owners that count all joined in earlier rounds.
  if (state.level != uncontrolled || state.last_round == round) return;
  if (state.last_round == 0) touched_.push_back(node);
  state.last_round = round;
  state.share = 0;
  for (const auto [owner, value] : owners_.arcs(node)) {
    // An owner that joins in this same round waits for the next. With threshold 0.5, a start that
    // holds 0.6 of node 1 and 0.3 of node 2 gains node 2 only in round 2, if node 1 holds another
    // 0.3 of it.
    if (level(owner) != uncontrolled && level(owner) < round) state.share += value;
  }
  if (state.share <= threshold_) return;
  state.level = round;
  controlled_.push_back(node);
}

Owners owners_of(std::span<const Arc> shares, NodeSpan behind) {
  Owners owners;
  std::map<Node, Index> places;
  for (const Arc& share : shares) {
    if (share.value == 0) continue;
    owners.direct.push_back(share);
    const auto [place, is_new] = places.try_emplace(behind[share.to], std::ssize(owners.ultimate));
    if (is_new) owners.ultimate.push_back({behind[share.to], 0});
    owners.ultimate[place->second].value += share.value;
  }
  return owners;
}

}  // namespace zub::graphs
