#pragma once

#include <span>

#include "base/array.h"
#include "numeric/geometry/point.h"

namespace zub {

/// The vertices of the convex hull, counterclockwise and ending with the rightmost (among several, the
/// highest). Points on an edge are not vertices, points that are not finite are left out, and two points
/// alone keep their order.
///
/// The method is that of W. F. Eddy (1977), "A new convex hull algorithm for planar sets": the point
/// farthest outside an edge is a vertex. It takes O(n) time on typical data and needs no recursion.
Array<Point> convex(std::span<const Point> points);

}  // namespace zub
