#pragma once

// Arcs of circles and ellipses that reach beyond what PostScript interpreters can draw. PostScript's arc
// takes a centre and a radius, which may then lie far beyond the square that positions are held in, while
// the arc itself passes through the page. Such an arc is laid out as short lines instead, which the path
// cuts at the square like any other.

#include "base/array.h"
#include "plot/file/coordinates.h"

namespace zub {

/// The points centre + cos(t) x_axis + sin(t) y_axis, for t counterclockwise from `from` to `to` degrees.
/// The axes stand at right angles; a circle of radius r has the axes (r, 0) and (0, r).
struct EllipticArc {
  Point centre;
  Point x_axis;
  Point y_axis;
  double from;
  double to;

  Point at(double degrees) const;

  /// The box of the whole ellipse.
  InkBox reach() const;

  /// Whether `area` lies inside the ellipse, `margin` points or more from its edge.
  bool encloses(const InkBox& area, double margin) const;

  /// Points along the arc from its start to its end. Where the lines between them meet `region` they keep
  /// within `tolerance` points of the arc; elsewhere they keep out of `region`, as the arc does.
  Array<Point> trace(const InkBox& region, double tolerance) const;
};

}  // namespace zub
