#pragma once

#include <span>

#include "base/array.h"
#include "plot/file/coordinates.h"

namespace zub::viewer {

/// A position in a window, from its upper left corner.
struct Pixel {
  short x;
  short y;

  bool operator==(const Pixel&) const = default;
};

/// Maps a scene into a window that its bounding box fills.
class Viewport {
 public:
  /// The most pixels that a window or a figure may measure, so that all positions fit into 16 bits.
  static constexpr int max_size = 8000;

  Viewport(const BoundingBox& box, Point origin, int width, int height);

  /// Points far outside the window are drawn in to where they still cannot be seen.
  Pixel pixel(Point point) const;

  /// A horizontal length in pixels.
  int length(double points) const;

  /// The pixels of a line or an outline, none twice in a row. What lies far outside the window is cut off
  /// in such a way that the rest keeps its direction.
  Array<Pixel> path(std::span<const Point> points) const;

 private:
  Point to_window(Point point) const;

  double XPPnt;   ///< pixels per point, horizontally
  double YPPnt;   ///< and vertically
  Point origin_;  ///< of the scene in the window
};

}  // namespace zub::viewer
