/*
 * Both functions work from the arc lists alone: one hands cluster numbers on from earlier nodes,
 * the other ranks the arcs of each node and keeps the pairs that rank each other.
 */
#include "graph/clustering/nearest_neighbours.h"

namespace zub::graphs {

Array<int> nn_cl(const Graph& graph, double threshold) {
  Array<int> clusters(graph.size());
  int count = 0;
  for (Node node = 0; node < graph.size(); ++node) {
    for (const Arc& arc : graph.arcs(node)) {
      // Each qualifying arc overwrites the number, so the last in arc order wins, and clusters
      // already begun are not merged.
      if (arc.to < node && arc.value <= threshold) clusters[node] = clusters[arc.to];
    }
    if (clusters[node] == 0) clusters[node] = ++count;
  }
  return clusters;
}

Array<MutualPair> mn_cl(const Graph& graph, Index neighbours) {
  Array<Edge> ranked;
  for (Node node = 0; node < graph.size(); ++node) {
    Array<Arc> arcs(graph.arcs(node).begin(), graph.arcs(node).end());
    std::erase_if(arcs, [&](const Arc& arc) { return arc.to == node; });
    std::ranges::stable_sort(arcs, {}, &Arc::value);
    for (Index i = 0; i < std::min(neighbours, std::ssize(arcs)); ++i)
      ranked.push_back({node, arcs[i].to, i + 1.0});
  }
  const Graph ranks(graph.size(), ranked, Direction::directed);
  Array<MutualPair> pairs;
  for (const auto [from, to, rank] : ranked) {
    // A mutual pair is ranked from both ends; only the end with the lower node reports it. Ranks 1
    // and 2 give the value 3.
    if (from > to || !ranks.joins(to, from)) continue;
    pairs.push_back({static_cast<Index>(rank + ranks.value(to, from)), from, to});
  }
  std::ranges::sort(pairs);
  return pairs;
}

}  // namespace zub::graphs
