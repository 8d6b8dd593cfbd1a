/*
 * Two methods build the same kind of result, a list of tree edges for each component: one grows a
 * tree from a node through a queue of offers, the other takes edges from best to worst and joins
 * sets. Negating the values for a maximum lets both look for the smallest key.
 */
#include "graph/connectivity/spanning_forest.h"

#include <queue>

#include "base/sorting.h"
#include "graph/core/disjoint_sets.h"

namespace zub::graphs {
namespace {

/// A key that is the smaller, the better the value.
double key_of(double value, Goal goal) { return goal == Goal::minimum ? value : -value; }

}  // namespace

Lists<Edge> g_mst(const Graph& graph, const Lists<Node>& components, Goal goal) {
  const NodeSpan listed = components.items();
  Array<int> position(graph.size());
  // Among equal keys the queue prefers the node listed earlier, so ties do not depend on the
  // queue's inner order.
  for (int i = 0; i < std::ssize(listed); ++i) position[listed[i]] = i;

  using Offer = std::pair<double, int>;  // the key of a node and its position
  std::priority_queue<Offer, Array<Offer>, std::greater<>> offers;
  Array<Arc> link(graph.size(), {no_node, no_edge});  // the best edge from a node into the tree
  Flags in_tree(graph.size());
  const auto join = [&](Node node) {
    in_tree[node] = true;
    for (const auto [to, value] : graph.arcs(node)) {
      if (in_tree[to]) continue;
      // An equal value does not replace a link, so the edge found first stays.
      if (link[to].to != no_node && !is_better(value, link[to].value, goal)) continue;
      link[to] = {node, value};
      // The queue cannot change an entry, so a better offer is added beside the old one. A node
      // offered at 5 and then 3 joins at 3, and its entry of 5 is skipped later.
      offers.emplace(key_of(value, goal), position[to]);
    }
  };

  Lists<Edge> trees;
  for (Index component = 0; component < components.size(); ++component) {
    join(components[component].front());
    // The queue runs empty before the next component starts, so no offer crosses over.
    while (!offers.empty()) {
      const Node node = listed[offers.top().second];
      offers.pop();
      if (in_tree[node]) continue;
      trees.add({std::min(node, link[node].to), std::max(node, link[node].to), link[node].value});
      join(node);
    }
    trees.end_list();
  }
  return trees;
}

Lists<Edge> g_mst1(const Graph& graph, const Components& components, Goal goal) {
  const Array<Edge> edges = undirected_edges(graph);
  Array<double> keys;
  keys.reserve(edges.size());
  for (const Edge& edge : edges) keys.push_back(key_of(edge.value, goal));

  DisjointSets trees(graph.size());
  Array<Edge> taken;
  for (const int candidate : sortdp(keys)) {
    // A forest on 7 nodes in 2 components has 5 edges; once it is complete, no further edge can
    // join two trees.
    if (std::ssize(taken) == graph.size() - components.size()) break;
    const Edge& edge = edges[candidate];
    if (trees.g_ufind(edge.from, edge.to)) taken.push_back(edge);
  }
  // Edges were taken across all components by key, so they are sorted into their components here;
  // either end would name the same one.
  return Lists<Edge>::grouped(
      components.size(), std::ssize(taken), [&](Index i) { return components.of_node[taken[i].from]; },
      [&](Index i) { return taken[i]; });
}

Lists<Edge> spanning_forest(const Graph& graph, const Components& components, TreeMethod method, Goal goal) {
  return method == TreeMethod::prim ? g_mst(graph, components.visited, goal)
                                    : g_mst1(graph, components, goal);
}

}  // namespace zub::graphs
