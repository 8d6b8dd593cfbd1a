#pragma once

// The current scatter plot: the points of the last xplot or xplotf, which xconh and xreg go on with.

#include <string>
#include <string_view>

#include "base/array.h"
#include "numeric/geometry/point.h"

namespace zub {

struct ScatterGroup {
  int value;            ///< what the points have in common
  Array<Point> points;  ///< in user coordinates

  /// The header of an object that `command` draws for the group.
  std::string title(std::string_view command) const;
};

/// The groups in the order in which they are drawn.
using ScatterPlotPoints = Array<ScatterGroup>;

/// Empty when there is none.
const ScatterPlotPoints& scatter_plot();

void set_scatter_plot(ScatterPlotPoints groups);
void release_scatter_plot();

}  // namespace zub
