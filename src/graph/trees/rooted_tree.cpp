#include "graph/trees/rooted_tree.h"

#include <utility>

namespace zub::graphs {
namespace {

/// Each joined pair once, with `from` > `to`, in ascending order. The value of that direction counts first.
Array<Edge> joined_pairs(const Graph& graph) {
  Array<Edge> edges;
  for (Node node = 0; node < graph.size(); ++node) {
    for (const auto [to, value] : graph.arcs(node)) {
      if (to < node) edges.push_back({node, to, value});
      if (to > node && !graph.joins(to, node)) edges.push_back({to, node, value});
    }
  }
  std::ranges::sort(edges, pair_before);
  return edges;
}

/// Whether an edge joins a node to itself, which no tree has.
bool has_loop(const Graph& graph) {
  for (Node node = 0; node < graph.size(); ++node) {
    for (const auto [to, value] : graph.arcs(node)) {
      if (to == node) return true;
    }
  }
  return false;
}

/// The edges in the order in which they are stripped, each pointing from the child to its parent. Edges on
/// cycles are never stripped.
Array<Edge> strip_leaves(Index nodes, std::span<const Edge> edges) {
  Array<int> degree(nodes);
  Array<Index> edge_sum(nodes);  // the sum of a node's edge numbers, so for a leaf the number of its edge
  const auto count = [&](Index edge, int sign) {
    for (const Node end : {edges[edge].from, edges[edge].to}) {
      degree[end] += sign;
      edge_sum[end] += sign * edge;
    }
  };
  for (Index edge = 0; edge < std::ssize(edges); ++edge) count(edge, +1);

  Array<Edge> stripped;
  Array<Index> round;
  for (Node node = 0; node < nodes; ++node) {
    if (degree[node] == 1) round.push_back(edge_sum[node]);
  }
  while (!round.empty()) {
    std::ranges::sort(round);
    round.erase(std::unique(round.begin(), round.end()), round.end());
    for (const Index edge : round) {
      const auto [from, to, value] = edges[edge];
      stripped.push_back(degree[from] == 1 ? Edge{from, to, value} : Edge{to, from, value});
    }
    for (const Index edge : round) count(edge, -1);
    const auto latest = std::span(stripped).last(round.size());
    round.clear();
    for (const Edge& edge : latest) {
      if (degree[edge.to] == 1) round.push_back(edge_sum[edge.to]);
    }
  }
  return stripped;
}

/// Turns the links on the way from `root` to the old root round, and moves them behind the others.
void reroot(Array<Edge>& links, Node root) {
  Array<Edge*> link_of(links.size() + 1);
  for (Edge& link : links) link_of[link.from] = &link;
  Array<Edge> turned;
  for (Edge* link = link_of[root]; link != nullptr; link = link_of[link->to]) {
    turned.push_back({link->to, link->from, link->value});
    link->from = no_node;
  }
  std::erase_if(links, [](const Edge& link) { return link.from == no_node; });
  links.insert(links.end(), turned.begin(), turned.end());
}

}  // namespace

Nodes TreeData::children(Node node) const {
  Nodes result;
  for (Node child = GT_SU[node]; child != no_node; child = GT_FR[child]) result.push_back(child);
  return result;
}

bool TreeData::is_end(Node node) const {
  return GT_SU[node] == no_node || (node == GT_RT && GT_FR[GT_SU[node]] == no_node);
}

Nodes TreeData::preorder(Node top) const {
  Nodes order;
  Nodes waiting{top};
  while (!waiting.empty()) {
    const Node node = waiting.back();
    waiting.pop_back();
    order.push_back(node);
    if (node != top && GT_FR[node] != no_node) waiting.push_back(GT_FR[node]);
    if (GT_SU[node] != no_node) waiting.push_back(GT_SU[node]);
  }
  return order;
}

std::optional<TreeData> g_tree(const Graph& graph, Node root) {
  const Index size = graph.size();
  const Array<Edge> edges = joined_pairs(graph);
  if (std::ssize(edges) != size - 1 || has_loop(graph)) return std::nullopt;
  Array<Edge> links = strip_leaves(size, edges);
  if (links.size() != edges.size()) return std::nullopt;
  if (root == no_node) root = links.empty() ? 0 : links.back().to;
  reroot(links, root);

  const Nodes unlinked(size, no_node);
  TreeData tree{
      .GT_EV = Array<float>(size), .GT_PR = unlinked, .GT_SU = unlinked, .GT_FR = unlinked, .GT_RT = root};
  for (const Edge& edge : edges) {
    tree.GT_EI.push_back(edge.from);
    tree.GT_EJ.push_back(edge.to);
  }
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    const auto [child, parent, value] = *link;
    tree.GT_EV[child] = static_cast<float>(value);
    tree.GT_PR[child] = parent;
    tree.GT_FR[child] = std::exchange(tree.GT_SU[parent], child);
  }
  return tree;
}

}  // namespace zub::graphs
