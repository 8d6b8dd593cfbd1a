#pragma once

// The plot file and coordinate system that the x commands make for themselves.

#include <span>

#include "base/constants.h"
#include "command/parameters.h"
#include "plot/file/plot_object.h"

namespace zub {

/// The smallest rectangle around some points, in user coordinates.
struct DataExtent {
  Point min{DBLMAX, DBLMAX};
  Point max{-DBLMAX, -DBLMAX};

  /// Points that are not finite are passed over.
  void include(std::span<const Point> points);
  void print() const;
};

enum class AxisFit {
  with_margin,  ///< no point lies on the frame
  exact,
};

/// An axis with round ends, and ticks at the powers of ten that suit it.
struct RoundAxis {
  double low;
  double high;
  double tick_spacing;
  int tick_intervals;
};

/// The axis for data from `a` to `b`.
RoundAxis x_getaxval(double a, double b, AxisFit fit);

/// Creates xplot.ps with a coordinate system around `extent`, and draws both axes. A plot file that is
/// still open is closed first.
Status x_cpsf(const DataExtent& extent, AxisFit fit, const ParameterStore& pm);

/// The line type of the first group: lt=, if that is one.
int first_line_type(const ParameterStore& pm);

/// The line type of the group that follows one with `type`.
constexpr int next_line_type(int type) { return type % last_line_type + 1; }

}  // namespace zub
