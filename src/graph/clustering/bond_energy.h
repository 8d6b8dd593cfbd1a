#pragma once

// The bond-energy ordering of McCormick, Schweitzer and White (1972) for the table of a graph's values.

#include "base/matrix.h"
#include "graph/core/graph.h"

namespace zub::graphs {

/// The bond of each two columns: the sum of the products of their values. The reversed graph gives those of
/// the rows.
Matrix column_bonds(const Graph& graph);

struct BondOrdering {
  Nodes order;
  double criterion = 0;  ///< the bonds of all neighbours in the order, counted from both sides
};

/// Begins with `start`, and makes the best insertion until all are placed. Takes cubic time.
BondOrdering be_cl1(const Matrix& bonds, Node start, Goal goal);

}  // namespace zub::graphs
