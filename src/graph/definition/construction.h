#pragma once

// Building graph data from the current cases of the data matrix.

#include <optional>

#include "base/status.h"
#include "graph/definition/graph_data.h"

namespace zub::graphs {

/// The graph that `variables` hold: two node variables if it has rows, and a value variable for each graph.
/// Reports data that do not fit the storage.
std::optional<GraphData> build_graph(Storage storage, GraphType type, PairRule rule,
                                     const VariableList& variables);

/// Copies the values of an edge list, so that it no longer depends on the data matrix.
Status save_values(GraphData& data);

}  // namespace zub::graphs
