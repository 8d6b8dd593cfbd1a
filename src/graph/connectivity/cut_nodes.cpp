/*
 * Nodes are numbered in the order of the earlier search, and one backward pass over that order
 * carries the lowest number reachable from each subtree up to its parent.
 */
#include "graph/connectivity/cut_nodes.h"

namespace zub::graphs {

Flags find_cut_nodes(const Graph& graph, const Components& components) {
  const NodeSpan visited = components.visited.items();
  Array<int> discovery(graph.size());
  for (int i = 0; i < std::ssize(visited); ++i) discovery[visited[i]] = i;

  // The earliest discovery that one edge from the subtree of a node leads to.
  Array<int> low = discovery;
  // The edge to the parent counts too, which does no harm because the test below accepts equality.
  for (Node node = 0; node < graph.size(); ++node) {
    for (const Arc& arc : graph.arcs(node)) low[node] = std::min(low[node], discovery[arc.to]);
  }

  Flags is_cut(graph.size());
  for (auto node = visited.rbegin(); node != visited.rend(); ++node) {
    const Node parent = components.parents[*node].to;
    if (parent == no_node) continue;
    low[parent] = std::min(low[parent], low[*node]);
    // A root needs a second child to be a cut node. In the path 0-1-2 from node 0, only node 1 is
    // flagged.
    const bool first_child_of_root =
        components.parents[parent].to == no_node && discovery[*node] == discovery[parent] + 1;
    if (low[*node] >= discovery[parent] && !first_child_of_root) is_cut[parent] = true;
  }
  return is_cut;
}

}  // namespace zub::graphs
