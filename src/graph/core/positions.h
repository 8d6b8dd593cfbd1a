#pragma once

#include <algorithm>

#include "base/array.h"
#include "numeric/geometry/point.h"

namespace zub::graphs {

/// Where each node stands in the plane.
using Positions = Array<Point>;

/// The corners of the smallest upright rectangle around some positions.
struct Extent {
  Point low;
  Point high;

  explicit Extent(const Positions& positions) : low(positions.front()), high(low) {
    for (const auto [x, y] : positions) {
      low = {std::min(low.x, x), std::min(low.y, y)};
      high = {std::max(high.x, x), std::max(high.y, y)};
    }
  }

  Point size() const { return high - low; }
};

}  // namespace zub::graphs
