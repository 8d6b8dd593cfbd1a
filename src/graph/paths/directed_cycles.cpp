#include "graph/paths/directed_cycles.h"

#include "graph/core/search.h"

namespace zub::graphs {

CycleSearch::CycleSearch(const Graph& graph, CycleLimits limits)
    : graph_(graph),
      backward_(reversed(graph)),
      limits_(limits),
      component_(strong_components(graph, backward_, 0)),
      states_(graph.size(), State::free),
      was_entered_(graph.size()) {}

bool CycleSearch::cycles_from(Node start, const NodesVisitor& visit) {
  // The components fall apart as the starts drop out. Renewing them never costs more than the search did.
  if (work_ > graph_.size() + graph_.arc_count()) {
    component_ = strong_components(graph_, backward_, start);
    work_ = 0;
  }
  if (backward_.degree(start) == 0) return true;

  enter(start);
  while (!path_.empty()) {
    if (steps_.back().branches > limits_.branches) return false;
    if (steps_.back().untried.empty()) {
      retreat(visit);
    } else {
      advance();
    }
  }
  for (const Node node : entered_) {
    states_[node] = State::free;
    was_entered_[node] = false;
  }
  entered_.clear();
  return true;
}

void CycleSearch::enter(Node node) {
  if (!was_entered_[node]) entered_.push_back(node);
  was_entered_[node] = true;
  states_[node] = State::on_path;
  path_.push_back(node);
  steps_.push_back({graph_.arcs(node)});
}

/// Tries the next successor of the last node of the path.
void CycleSearch::advance() {
  Step& step = steps_.back();
  const Node start = path_.front();
  const Node next = step.untried.front().to;
  step.untried = step.untried.subspan(1);
  ++work_;
  if (next <= start || states_[next] == State::on_path || graph_.degree(next) == 0) return;
  ++step.branches;
  if (component_[next] != component_[start] || states_[next] == State::blocked) return;
  if (std::ssize(path_) < limits_.length) {
    enter(next);
  } else {
    step.fruitful = true;
  }
}

/// Closes the path to a cycle if it can, and drops its last node.
void CycleSearch::retreat(const NodesVisitor& visit) {
  const Node node = path_.back();
  const bool closes = graph_.joins(node, path_.front());
  if (closes) visit(path_);
  const bool fruitful = closes || steps_.back().fruitful;
  path_.pop_back();
  steps_.pop_back();
  states_[node] = State::blocked;
  if (!fruitful || path_.empty()) return;
  unblock(node);
  steps_.back().fruitful = true;
}

/// Frees `node` and the blocked nodes that lead to it.
void CycleSearch::unblock(Node node) {
  states_[node] = State::free;
  Nodes freed;
  while (true) {
    for (const Arc& arc : backward_.arcs(node)) {
      if (states_[arc.to] != State::blocked) continue;
      states_[arc.to] = State::free;
      freed.push_back(arc.to);
    }
    if (freed.empty()) return;
    node = freed.back();
    freed.pop_back();
  }
}

}  // namespace zub::graphs
