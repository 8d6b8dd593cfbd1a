/*
 * Runs depth-first searches with an explicit stack and derives components from them. Marks persist
 * between calls of `u_visit`, so successive starts split the graph into separate trees.
 * `find_components` turns each tree into a component, while `strong_components` feeds the
 * finishing order of one search into a second one on the reversed graph.
 */
#include "graph/core/search.h"

namespace zub::graphs {

// Only a reference to the graph is kept, so it must outlive the search.
DepthFirstSearch::DepthFirstSearch(const Graph& graph)
    : graph_(graph), marked_(graph.size()), parents_(graph.size()) {}

NodeSpan DepthFirstSearch::u_visit(Node start) {
  if (marked_[start]) return {};
  struct Step {
    Node node;
    std::span<const Arc> untried;
  };
  Array<Step> path;
  const auto enter = [&](Node node, Arc parent) {
    marked_[node] = true;
    parents_[node] = parent;
    discovered_.push_back(node);
    path.push_back({node, graph_.arcs(node)});
  };

  const std::size_t earlier = discovered_.size();
  enter(start, {no_node, no_edge});
  while (!path.empty()) {
    auto& [node, untried] = path.back();
    const auto next = std::ranges::find_if(untried, [&](const Arc& arc) { return !marked_[arc.to]; });
    if (next == untried.end()) {
      finished_.push_back(node);
      path.pop_back();
    } else {
      // This must precede `enter`, whose `push_back` may move the steps and leave `untried`
      // dangling. Skipping the tried arcs also keeps the search linear.
      untried = {next + 1, untried.end()};
      enter(next->to, {node, next->value});
    }
  }
  return NodeSpan(discovered_).subspan(earlier);
}

NodeSpan DepthFirstSearch::reach(Node start) {
  // Excluded nodes are not in `discovered_`, so they stay marked.
  for (const Node node : discovered_) marked_[node] = false;
  discovered_.clear();
  finished_.clear();
  return u_visit(start);
}

Index Components::isolated() const {
  Index count = 0;
  for (Index component = 0; component < size(); ++component) count += members[component].size() == 1;
  return count;
}

Components find_components(const Graph& graph) {
  Components components{.of_node = Array<int>(graph.size()), .parents = Array<Arc>(graph.size())};
  DepthFirstSearch search(graph);
  for (Node start = 0; start < graph.size(); ++start) {
    if (search.marked(start)) continue;
    const NodeSpan nodes = search.u_visit(start);
    for (const Node node : nodes) {
      // `size()` counts the lists in `visited`, so it is the number of this component until
      // `add_list` below.
      components.of_node[node] = static_cast<int>(components.size());
      components.parents[node] = search.parent(node);
    }
    components.visited.add_list(nodes);
  }
  // Nodes are dealt in ascending order, which sorts each list.
  components.members = Lists<Node>::grouped(
      components.size(), graph.size(), [&](Node node) { return components.of_node[node]; },
      [](Node node) { return node; });
  return components;
}

Nodes strong_components(const Graph& forward, const Graph& backward, Node first) {
  DepthFirstSearch onward(forward);
  DepthFirstSearch back(backward);
  // Both searches need the exclusion, or they could run through the earlier nodes.
  for (Node node = 0; node < first; ++node) {
    onward.exclude(node);
    back.exclude(node);
  }
  for (Node node = first; node < forward.size(); ++node) onward.u_visit(node);

  Nodes representative(forward.size(), no_node);
  // The node finished last comes first. With arcs 0-1, 1-0 and 1-2 the order of finishing is 2, 1,
  // 0; going back from 0 reaches 1, and 2 remains alone. Roots already marked yield no nodes.
  for (auto root = onward.finished().rbegin(); root != onward.finished().rend(); ++root) {
    for (const Node node : back.u_visit(*root)) representative[node] = *root;
  }
  return representative;
}

}  // namespace zub::graphs
