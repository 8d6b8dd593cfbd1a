#pragma once

#include "base/array.h"
#include "base/matrix.h"
#include "numeric/geometry/point.h"

namespace zub {

/// One connected piece of a level line.
struct ContourPiece {
  Array<Point> points;  ///< in grid coordinates: x counts the columns and y the rows, both from 0
  bool closed = false;  ///< the last point repeats the first
};

/// Traces the lines along which the grid `values`, interpolated linearly on the sides of the cells, equal
/// `level`. A value that is not a number is undefined: lines end at the cells around it. The pieces that end
/// at a boundary come first. The rules are those of W. V. Snyder (1978), "Contour plotting"; the time is
/// linear in the size of the grid.
Array<ContourPiece> trace_contours(const Grid<float>& values, float level);

}  // namespace zub
