#pragma once

#include "graph/core/search.h"

namespace zub::graphs {

/// Flags the nodes of an undirected graph whose removal splits their component. The method of Hopcroft and
/// Tarjan (1973), in linear time.
Flags find_cut_nodes(const Graph& graph, const Components& components);

}  // namespace zub::graphs
