#pragma once

// Which nodes reach each other, and over what distance.

#include "base/constants.h"
#include "base/matrix.h"
#include "graph/core/graph.h"

namespace zub::graphs {

inline constexpr double no_path = -1;

/// Dijkstra's method with a binary heap, for one source after another.
class ShortestPaths {
 public:
  explicit ShortestPaths(const Graph& graph) : graph_(graph), distances_(graph.size(), no_path) {}

  /// Finds the paths from `source` no longer than `bound`, and returns the nodes reached. Only these and
  /// their edges cost time.
  NodeSpan g_sp1(Node source, double bound = DBLMAX);

  /// The distance of each node from the last source, or `no_path`.
  std::span<const double> distances() const { return distances_; }

 private:
  const Graph& graph_;
  Array<double> distances_;
  Nodes reached_;
};

/// 1 where a path leads from the row's node to the column's; on the diagonal, where the node has a loop.
Grid<std::uint8_t> transitive_closure(const Graph& graph);

/// The distances of all pairs, or `no_path`, in single precision. The cubic method of Floyd and Warshall.
Grid<float> distance_matrix(const Graph& graph);

}  // namespace zub::graphs
