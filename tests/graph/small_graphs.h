#pragma once

// Random graphs that are small enough for brute force, and the brute force that several tests share.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graph/core/graph.h"

namespace zub::graphs {

using NodeList = std::vector<Node>;
using NodeLists = std::vector<NodeList>;

inline NodeList as_list(NodeSpan nodes) { return {nodes.begin(), nodes.end()}; }

/// Runs `check` on the same 300 graphs every time: of 1 to `max_nodes` nodes, from empty to complete, with
/// loops and with values from 0 to 4.
void for_random_graphs(Direction direction, int max_nodes, const std::function<void(const Graph&)>& check);

/// All subsets of the nodes that are not empty, each in ascending order.
NodeLists subsets(Index nodes);

/// All paths that begin at `source` and visit no node twice, each behind those that extend it.
NodeLists simple_paths(const Graph& graph, Node source);

double path_value(const Graph& graph, const NodeList& path);

/// The value of the shortest of these paths to each node, or -1.
std::vector<double> distances_from(const Graph& graph, Node source);

}  // namespace zub::graphs
