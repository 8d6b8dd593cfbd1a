#pragma once

// Clustering by near neighbours in an undirected graph whose values are distances.

#include "graph/core/graph.h"

namespace zub::graphs {

/// The cluster of each node, from 1: that of the last earlier node within `threshold`, or else a new one.
Array<int> nn_cl(const Graph& graph, double threshold);

/// Two nodes that are among each other's nearest neighbours.
struct MutualPair {
  Index value;  ///< the sum of the two ranks, each from 1 (Gowda and Krishna 1978)
  Node first;
  Node second;

  auto operator<=>(const MutualPair&) const = default;
};

/// The pairs that are mutual among the `neighbours` nearest, in ascending order.
Array<MutualPair> mn_cl(const Graph& graph, Index neighbours);

}  // namespace zub::graphs
