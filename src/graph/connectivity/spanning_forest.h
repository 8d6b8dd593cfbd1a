#pragma once

// Minimum and maximum spanning trees of an undirected graph, in O(e log e) time. The results hold a list of
// edges for each component, in the order in which they joined the tree and with `from` < `to`.

#include <string_view>

#include "graph/core/search.h"

namespace zub::graphs {

enum class TreeMethod { kruskal, prim };

constexpr std::string_view name_of(TreeMethod method) {
  return method == TreeMethod::prim ? "Prim" : "Kruskal";
}

/// Prim's method. Each tree grows from the first node of its list in `components`; of equally near nodes the
/// one listed first joins first.
Lists<Edge> g_mst(const Graph& graph, const Lists<Node>& components, Goal goal);

/// Kruskal's method.
Lists<Edge> g_mst1(const Graph& graph, const Components& components, Goal goal);

Lists<Edge> spanning_forest(const Graph& graph, const Components& components, TreeMethod method, Goal goal);

}  // namespace zub::graphs
