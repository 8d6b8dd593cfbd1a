/*
 * Repeatedly takes nodes whose incoming edges are all accounted for; `order` is both the result
 * and the queue.
 */
#include "graph/paths/topological_sort.h"

namespace zub::graphs {

std::optional<Nodes> topological_order(const Graph& graph) {
  Array<int> in_degree(graph.size());
  for (Node node = 0; node < graph.size(); ++node) {
    for (const Arc& arc : graph.arcs(node)) ++in_degree[arc.to];
  }
  Nodes order;
  for (Node node = 0; node < graph.size(); ++node) {
    if (in_degree[node] == 0) order.push_back(node);
  }
  for (Index next = 0; next < std::ssize(order); ++next) {
    for (const Arc& arc : graph.arcs(order[next])) {
      if (--in_degree[arc.to] == 0) order.push_back(arc.to);
    }
  }
  // Nodes on a cycle, or behind one, never drop to an in-degree of 0 and are missing here.
  if (std::ssize(order) < graph.size()) return std::nullopt;
  return order;
}

}  // namespace zub::graphs
