#pragma once

#include "graph/core/graph.h"

namespace zub::graphs {

/// One construction of the search. The sizes include the nodes of the tuple.
struct ConstructionReport {
  Index tuple;
  int iteration;
  Index size;
  Index best_size;
};

struct IndependentSetOptions {
  int iterations;    ///< shared out among the tuples
  double alpha;      ///< how far above the smallest degree a node may be drawn, as a share of the range
  double beta;       ///< how far above the fewest free nodes a tuple must be, as a share of the range
  int seed;          ///< 1 to 2^31 - 2
  Index tuple_size;  ///< the number of nodes fixed in advance; may be 0
  Index target;      ///< a set of this size is large enough

  /// If given, it receives the sets that are large enough and the search goes on; otherwise the first ends
  /// it.
  NodesVisitor on_target;
  std::function<void(const ConstructionReport&)> on_construction;  ///< optional
};

struct IndependentSet {
  Nodes members;            ///< in ascending order
  Index tuple = 0;          ///< with which it was found, from 1
  int iteration = 0;        ///< in which it was found
  int last_iterations = 0;  ///< how many were run for the last tuple
};

/// A large, not always the largest, set of nodes without an edge between them, in an undirected graph without
/// loops: the GRASP of Feo, Resende and Smith (1994).
IndependentSet gis_gmis(const Graph& graph, const IndependentSetOptions& options);

}  // namespace zub::graphs
