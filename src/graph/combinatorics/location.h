#pragma once

#include "base/matrix.h"

namespace zub::graphs {

/// Places new facilities at existing points on a line so that the weighted sum of distances is least, and
/// returns the point of each, from 0. `between` holds the weights of the pairs of facilities above its
/// diagonal, `to_points` a row for each facility and a column for each point. One minimum cut for each gap
/// between two points tells which facilities lie beyond it (Picard and Ratliff 1978).
Array<int> g_locate(const Matrix& between, const Matrix& to_points);

}  // namespace zub::graphs
