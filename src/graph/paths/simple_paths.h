#pragma once

// The paths between two nodes that visit no node twice. Their number can grow exponentially.

#include "graph/core/graph.h"

namespace zub::graphs {

/// Receives the nodes of a path and the sum of its edge values, and tells whether the search is to go on.
using PathVisitor = std::function<bool(NodeSpan path, double value)>;

/// Shows `visit` the paths from `source` to another node `target`, depth first; false if it stopped the
/// search.
bool for_each_path(const Graph& graph, Node source, Node target, const PathVisitor& visit);

/// What is known of the paths of one pair. Values within `EPSI1` of each other count as equal.
struct PathSummary {
  Index GSCON_NP = 0;       ///< number of paths
  Index GSCON_NSP = 0;      ///< number of minimal paths
  double GSCON_MINVAL = 0;  ///< their value
  Index GSCON_MINLEN = 0;   ///< the fewest edges of a minimal path
  double GSCON_MAXVAL = 0;  ///< the value of the maximal paths
  Index GSCON_MAXLEN = 0;   ///< the most edges of a maximal path
  Array<Index> passes;      ///< for each node, the number of minimal paths that have it as an inner node

  explicit PathSummary(Index nodes) : passes(nodes) {}

  void add(NodeSpan path, double value);
};

/// A path without its ends.
inline NodeSpan inner_nodes(NodeSpan path) { return path.subspan(1, path.size() - 2); }

}  // namespace zub::graphs
