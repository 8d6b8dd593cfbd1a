#pragma once

#include <optional>

#include "graph/core/graph.h"

namespace zub::graphs {

/// The nodes in an order in which all edges point forward; nothing if there is a cycle or a loop. A pair may
/// have several edges. Kahn's method (1962), in linear time.
std::optional<Nodes> topological_order(const Graph& graph);

}  // namespace zub::graphs
