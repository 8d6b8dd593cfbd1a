#pragma once

// Smooth curves through given points, after H. Akima (1970), "A new method of interpolation and smooth curve
// fitting based on local procedures". The tangent at a point depends on two neighbours on each side only.

#include <span>

#include "base/array.h"
#include "numeric/geometry/point.h"

namespace zub {

enum class AkimaMode {
  function,     ///< y as a function of x, which must strictly increase or decrease
  plane_curve,  ///< any curve through the points in their order
};

/// Numbered as messages show them.
enum class AkimaError {
  none = 0,
  too_few_points = -1,  ///< or fewer than two subintervals
  not_monotone = -2,
  repeated_point = -3,
};

struct AkimaCurve {
  AkimaError error = AkimaError::none;
  Array<Point> points;  ///< the given points, with `subintervals` - 1 new ones between neighbours
};

/// Lays a curve through `points`, dividing the way between neighbours into `subintervals` steps.
AkimaCurve splakima(AkimaMode mode, std::span<const Point> points, Index subintervals);

}  // namespace zub
