#include "graph/groups/compact_sets.h"

#include "base/sorting.h"
#include "graph/core/disjoint_sets.h"

namespace zub::graphs {
namespace {

/// The groups that grow along the tree edges. Each is kept under its root, and its members are chained from
/// there.
class Groups {
 public:
  explicit Groups(const Graph& graph)
      : graph_(graph),
        sets_(graph.size()),
        next_(graph.size(), no_node),
        last_(identity_order(graph.size())),
        diameters_(graph.size()),
        formed_(graph.size()) {}

  /// Joins the groups at the ends of a tree edge. It is the smallest that leaves either, so those that it
  /// shows to be compact are added to `compact`, each with the step that formed it.
  void join(const Edge& edge, Array<std::pair<Index, CompactSet>>& compact) {
    Node large = sets_.root(edge.from);
    Node small = sets_.root(edge.to);
    if (sets_.size(small) > sets_.size(large)) std::swap(large, small);
    for (const Node root : {large, small}) {
      if (sets_.size(root) == 1 || diameters_[root] >= edge.value) continue;
      compact.push_back({formed_[root], {sorted(members(root)), diameters_[root], edge.value}});
    }

    diameters_[large] = std::max(diameters_[large], diameters_[small]);
    for (const Node member : members(small)) {
      for (const Arc& arc : graph_.arcs(member)) {
        if (sets_.root(arc.to) == large) diameters_[large] = std::max(diameters_[large], arc.value);
      }
    }
    sets_.g_ufind(large, small);
    next_[last_[large]] = small;
    last_[large] = last_[small];
    formed_[large] = ++steps_;
  }

 private:
  Nodes members(Node root) const {
    Nodes result;
    for (Node node = root; node != no_node; node = next_[node]) result.push_back(node);
    return result;
  }

  const Graph& graph_;
  DisjointSets sets_;
  Nodes next_;
  Nodes last_;
  Array<double> diameters_;
  Array<Index> formed_;
  Index steps_ = 0;
};

}  // namespace

Lists<CompactSet> g_cset(const Graph& graph, const Lists<Edge>& trees) {
  Groups groups(graph);
  Lists<CompactSet> result;
  for (Index component = 0; component < trees.size(); ++component) {
    Array<Edge> edges(trees[component].begin(), trees[component].end());
    std::ranges::stable_sort(edges, {}, &Edge::value);
    Array<std::pair<Index, CompactSet>> compact;
    for (const Edge& edge : edges) groups.join(edge, compact);
    std::ranges::sort(compact, {}, [](const auto& entry) { return entry.first; });
    for (const auto& [step, set] : compact) result.add(set);
    result.end_list();
  }
  return result;
}

Contraction contract(const Graph& graph, std::span<const CompactSet> sets) {
  Nodes representative = identity_order(graph.size());
  for (const CompactSet& set : sets) {
    for (const Node member : set.members) representative[member] = set.members.front();
  }
  Array<int> sizes(graph.size());
  for (const Node node : representative) ++sizes[node];

  Array<Edge> edges = undirected_edges(graph);
  for (Edge& edge : edges) edge = {representative[edge.from], representative[edge.to], edge.value};
  std::ranges::sort(edges, {}, &Edge::value);
  return {std::move(sizes), Graph(graph.size(), edges, Direction::undirected)};
}

}  // namespace zub::graphs
