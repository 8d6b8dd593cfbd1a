#pragma once

// What the singular value and the symmetric eigenvalue routines share. Both keep their vectors as the rows of
// a matrix while they work, so that rotations run along contiguous memory.

#include <span>

#include "base/constants.h"
#include "base/matrix.h"
#include "base/sorting.h"

namespace zub {

/// A sum of squares below this is not worth a reflection: its terms may have underflowed.
inline constexpr double negligible_squares = DBLMIN / EPSI;

/// The positions of `values` from the largest to the smallest, equal ones as they stand.
inline Order decreasing_order(std::span<const double> values) {
  return sorted_order(std::ssize(values), [&](int i, int j) { return values[i] > values[j]; });
}

/// The matrix whose column k is row order[k] of `vectors`.
inline Matrix as_columns(const Matrix& vectors, const Order& order) {
  Matrix columns(vectors.cols(), vectors.rows());
  for (Index k = 0; k < vectors.rows(); ++k) columns.set_column(k, vectors.row(order[k]));
  return columns;
}

}  // namespace zub
