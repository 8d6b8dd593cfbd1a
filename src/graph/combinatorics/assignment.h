#pragma once

#include <cstdint>

#include "base/matrix.h"
#include "base/sorting.h"

namespace zub::graphs {

using Cost = std::int64_t;

/// A square table of costs, none of them negative.
using CostTable = Grid<Cost>;

/// No total of costs may exceed this, which leaves room for the sums and differences of a few totals.
inline constexpr double max_total_cost = 1e18;

struct Assignment {
  Order partner;  ///< what is assigned to each row
  Cost cost = 0;
};

/// The permutation of the columns with the least total cost. The Hungarian method in the form of shortest
/// augmenting paths, in cubic time.
Assignment g_aloc(const CostTable& costs);

}  // namespace zub::graphs
