/*
 * Clusters nodes from the top down. Partition records which cluster each node is in and finds the
 * longest edge inside a cluster, without which none is split. h_cld1 works through a queue and
 * divides by nearness to the ends of that edge; h_cld2 repeatedly takes the cluster of largest
 * diameter and divides it by alternate levels of a maximum spanning forest. Both pass the visitor
 * each cluster with its two halves, or with nothing if it stays whole.
 */
#include "graph/clustering/divisive.h"

#include <array>
#include <optional>
#include <queue>

#include "base/sorting.h"
#include "graph/connectivity/spanning_forest.h"

namespace zub::graphs {
namespace {

/// Keeps track of which cluster each node is in.
class Partition {
 public:
  // All nodes start in cluster 1, the id that whole() uses and from which last_id_ counts on.
  explicit Partition(const Graph& graph) : graph_(graph), ids_(graph.size(), 1) {}

  Cluster whole() const { return measured({1, 0, identity_order(graph_.size())}); }

  /// The last of the longest edges within a cluster.
  std::optional<Edge> longest_edge(const Cluster& cluster) const {
    std::optional<Edge> longest;
    for (const Node member : cluster.members) {
      for (const auto [to, value] : graph_.arcs(member)) {
        // Looks at an undirected edge from its lower end only, and skips loops.
        if (to <= member || ids_[to] != cluster.id) continue;
        if (!longest || value >= longest->value) longest = Edge{member, to, value};
      }
    }
    return longest;
  }

  /// Splits a cluster; `in_second` tells for each of its members where it goes.
  std::array<Cluster, 2> split(const Cluster& cluster, const Flags& in_second) {
    // Ids are handed out in pairs: the first split makes clusters 2 and 3, the next 4 and 5,
    // whichever cluster is divided.
    std::array<Cluster, 2> halves{{{last_id_ + 1, cluster.id}, {last_id_ + 2, cluster.id}}};
    last_id_ += 2;
    for (Index i = 0; i < std::ssize(cluster.members); ++i) {
      Cluster& half = halves[in_second[i]];
      half.members.push_back(cluster.members[i]);
      ids_[cluster.members[i]] = half.id;
    }
    // Measured only after the loop, because longest_edge looks up the new ids of both ends.
    return {measured(std::move(halves[0])), measured(std::move(halves[1]))};
  }

 private:
  Cluster measured(Cluster cluster) const {
    if (const auto edge = longest_edge(cluster)) cluster.diameter = edge->value;
    return cluster;
  }

  const Graph& graph_;
  Array<Index> ids_;
  Index last_id_ = 1;
};

/// Flags the members that are nearer to the `to` end of `edge` than to the other.
Flags nearer_to_second_end(const Graph& graph, NodeSpan members, const Edge& edge) {
  Flags nearer;
  for (const Node member : members) {
    const double to_first = graph.value(member, edge.from);
    const double to_second = graph.value(member, edge.to);
    // A missing edge counts as farther than any other. Ties, and members joined to neither end,
    // stay with the first.
    const bool is_nearer = is_edge(to_second) && (!is_edge(to_first) || to_second < to_first);
    // The two ends are placed regardless of the values, so neither half can be empty.
    nearer.push_back(member == edge.to || (member != edge.from && is_nearer));
  }
  return nearer;
}

/// Flags the nodes at an odd depth of a maximum spanning forest whose trees hang from their lowest nodes.
Flags odd_levels(const Graph& graph) {
  const Lists<Edge> forest = g_mst(graph, find_components(graph).members, Goal::maximum);
  const Components trees = find_components(Graph(graph.size(), forest.items(), Direction::undirected));
  Flags odd(graph.size());
  // Parents must come before their children in this sequence, since each flag is derived from the
  // parent's. A chain 0-1-2 hanging from 0 gets the flags 0, 1, 0.
  for (const Node node : trees.visited.items()) {
    const Node parent = trees.parents[node].to;
    odd[node] = parent != no_node && !odd[parent];
  }
  return odd;
}

}  // namespace

void h_cld1(const Graph& graph, Index min_size, const SplitVisitor& visit) {
  Partition partition(graph);
  std::queue<Cluster> waiting;
  for (waiting.push(partition.whole()); !waiting.empty(); waiting.pop()) {
    // The reference stays valid while the halves are pushed, since a deque keeps its elements in
    // place; the cluster is popped only at the end of the pass.
    const Cluster& cluster = waiting.front();
    const auto edge = partition.longest_edge(cluster);
    if (!edge || std::ssize(cluster.members) <= min_size) {
      visit(cluster, {});
      continue;
    }
    auto halves = partition.split(cluster, nearer_to_second_end(graph, cluster.members, *edge));
    visit(cluster, halves);
    for (Cluster& half : halves) waiting.push(std::move(half));
  }
}

void h_cld2(const Graph& graph, Index max_splits, const SplitVisitor& visit) {
  Partition partition(graph);
  Array<Cluster> clusters{partition.whole()};
  for (Index split = 0; split < max_splits; ++split) {
    const auto widest = std::ranges::max_element(clusters, {}, &Cluster::diameter);
    if (!partition.longest_edge(*widest)) break;
    // split reads the flags by position in members, so node i of the induced graph has to be
    // member i.
    auto halves = partition.split(*widest, odd_levels(induced(graph, widest->members)));
    visit(*widest, halves);
    // Comes after the visit, because erasing invalidates the iterator.
    clusters.erase(widest);
    for (Cluster& half : halves) clusters.push_back(std::move(half));
  }
  for (const Cluster& cluster : clusters) visit(cluster, {});
}

}  // namespace zub::graphs
