/*
 * Computes distances from one source up to a bound, and reachability and distances for all pairs.
 * The search from one source keeps its results until the next call, while the two matrices are
 * built afresh.
 */
#include "graph/paths/shortest_paths.h"

#include <queue>

#include "graph/core/search.h"

namespace zub::graphs {

NodeSpan ShortestPaths::g_sp1(Node source, double bound) {
  // Every node that gets a distance is later settled and listed, so this clears them all.
  for (const Node node : reached_) distances_[node] = no_path;
  reached_.clear();

  using Offer = std::pair<double, Node>;
  std::priority_queue<Offer, Array<Offer>, std::greater<>> offers;
  distances_[source] = 0;
  offers.emplace(0, source);
  while (!offers.empty()) {
    const auto [distance, node] = offers.top();
    offers.pop();
    // A shorter way was found in the meantime: of the offers 7 and 5 for a node, 5 settles it and
    // 7 is dropped here.
    if (distance > distances_[node]) continue;
    reached_.push_back(node);
    for (const Arc& arc : graph_.arcs(node)) {
      const double length = distance + arc.value;
      double& known = distances_[arc.to];
      if (length > bound || (known != no_path && length >= known)) continue;
      known = length;
      offers.emplace(length, arc.to);
    }
  }
  return reached_;
}

Grid<std::uint8_t> transitive_closure(const Graph& graph) {
  Grid<std::uint8_t> closure(graph.size(), graph.size());
  DepthFirstSearch search(graph);
  for (Node source = 0; source < graph.size(); ++source) {
    for (const Node node : search.reach(source)) closure(source, node) = 1;
    // The search also reaches its own source, so the diagonal is set again from the loops alone.
    closure(source, source) = graph.joins(source, source);
  }
  return closure;
}

Grid<float> distance_matrix(const Graph& graph) {
  constexpr float unreached = std::numeric_limits<float>::infinity();
  const Index size = graph.size();
  Grid<float> distances(size, size, unreached);
  for (Node node = 0; node < size; ++node) {
    for (const Arc& arc : graph.arcs(node)) distances(node, arc.to) = static_cast<float>(arc.value);
    distances(node, node) = 0;
  }
  for (Node via = 0; via < size; ++via) {
    const std::span<const float> onward = distances.row(via);
    for (Node from = 0; from < size; ++from) {
      const std::span<float> row = distances.row(from);
      const float first_leg = row[via];
      if (first_leg == unreached) continue;
      for (Index to = 0; to < size; ++to) row[to] = std::min(row[to], first_leg + onward[to]);
    }
  }
  // Infinity lets the minimum work for pairs without a path so far; the negative `no_path` would
  // have won against any real distance.
  std::ranges::replace(distances.values(), unreached, static_cast<float>(no_path));
  return distances;
}

}  // namespace zub::graphs
