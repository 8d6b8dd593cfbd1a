#pragma once

#include "graph/core/search.h"

namespace zub::graphs {

struct Holding {
  Node node;
  double direct;
  double integrated;  ///< held directly or through other nodes
};

struct Holdings {
  Array<Holding> reached;  ///< the owner and the nodes that it reaches, in ascending order
  int iterations = 0;      ///< how many changed a share by more than the tolerance
};

/// Integrated ownership in a directed graph whose values are shares and which may have several edges for a
/// pair. The linear system of one owner's shares is solved by Jacobi iteration.
class IntegratedShares {
 public:
  IntegratedShares(const Graph& graph, int max_iterations, double tolerance);

  Holdings of(Node owner);

 private:
  double next_share(Node owner, Node node) const;

  const Graph& graph_;
  Graph owners_;
  int max_iterations_;
  double tolerance_;
  DepthFirstSearch search_;
  Array<double> shares_;  ///< 0 for the nodes that the current owner does not reach
};

}  // namespace zub::graphs
