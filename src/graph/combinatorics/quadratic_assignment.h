#pragma once

#include "graph/combinatorics/assignment.h"

namespace zub::graphs {

/// Facilities, with flows between them, are to be put at as many locations, with distances between them.
struct QuadraticProblem {
  CostTable flows;
  CostTable distances;

  /// The sum of distance times flow over all ordered pairs of different locations, when location k holds
  /// `facilities[k]`.
  Cost cost(const Order& facilities) const;

  /// What the diagonals would add to that.
  Cost diagonal_cost(const Order& facilities) const;
};

struct QuadraticSearchOptions {
  int iterations;
  double alpha;  ///< the share of the best candidates that a choice is drawn from
  double beta;   ///< the share of the flows and distances that are paired for the first choice
};

struct QuadraticSolution {
  Assignment best;    ///< the facility at each location
  int iteration = 0;  ///< in which it was found
};

/// A good, not always the best, assignment: the GRASP of Li, Pardalos and Resende (1994).
QuadraticSolution gqapd(const QuadraticProblem& problem, const QuadraticSearchOptions& options);

}  // namespace zub::graphs
