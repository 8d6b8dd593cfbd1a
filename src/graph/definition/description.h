#pragma once

// What is printed about graph data.

#include <string>

#include "base/writer.h"
#include "graph/definition/graph_data.h"

namespace zub::graphs {

/// The graph type in words, such as "(directed, valued).".
std::string type_text(const GraphData& data);

/// Prints the number of nodes, the type and the counts of each graph.
void gdd_info(const GraphData& data);

/// Writes the whole data structure.
void write_protocol(Writer& out, const GraphData& data);

}  // namespace zub::graphs
