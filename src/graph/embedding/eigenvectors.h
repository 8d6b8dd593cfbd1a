#pragma once

// The eigenvalues of largest magnitude of an undirected graph's table of values.

#include "graph/core/graph.h"

namespace zub::graphs {

/// The state of the iteration after a Ritz step.
struct EigenProgress {
  int iterations;
  Index stable_values;
  Index accepted_vectors;
  double quotient;  ///< the estimated error of the first vector
};

struct EigenOptions {
  Index count;  ///< fewer than there are nodes
  int max_iterations;
  double accuracy;
  std::function<void(const EigenProgress&)> on_step;
};

struct Eigenpair {
  double value;
  Array<double> vector;  ///< of length 1; its first component of largest magnitude is positive
  double residual;       ///< the largest magnitude in A x - value x
};

struct Eigenpairs {
  Array<Eigenpair> accepted;  ///< by falling magnitude, of equal magnitudes the positive value first
  int iterations = 0;         ///< Ritz steps and Chebyshev steps
};

/// Simultaneous iteration of a few more vectors than wanted, with Ritz steps and Chebyshev acceleration,
/// after Rutishauser (1970). An iteration passes over the edges once or twice for each vector.
Eigenpairs simitz(const Graph& graph, const EigenOptions& options);

}  // namespace zub::graphs
