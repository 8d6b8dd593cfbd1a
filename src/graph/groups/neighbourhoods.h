#pragma once

// Classes of the nodes of an undirected graph whose neighbourhoods are alike.

#include "graph/core/graph.h"

namespace zub::graphs {

/// What has to agree; numbered as in the option of gcni.
enum class Likeness { size = 1, size_and_edges, shape_around_start, shape };

struct Neighbourhood {
  Nodes nodes;  ///< breadth first from the starting node
  Graph graph;  ///< their edges, by positions

  Index edges() const { return graph.arc_count() / 2; }
};

struct NodeClass {
  Index size;   ///< of the neighbourhood of the first member
  Index edges;  ///< likewise
  Nodes members;
};

/// The classes in the order of their first members. `visit` is shown the neighbourhood of each node in turn:
/// the nodes at most `depth` edges away.
Array<NodeClass> classify_nodes(const Graph& graph, int depth, Likeness likeness,
                                const std::function<void(const Neighbourhood&)>& visit);

}  // namespace zub::graphs
