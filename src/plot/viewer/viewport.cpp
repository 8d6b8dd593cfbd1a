/*
 * Converts positions in points into window pixels that fit into 16 bits. The constructor derives
 * two scales and the place of the scene's origin from the bounding box and the window size; the
 * other methods only read them. Single points are clamped and rounded, while paths are cut at the
 * borders first, because clamping each coordinate on its own would tilt a line.
 */
#include "plot/viewer/viewport.h"

#include <algorithm>
#include <cmath>

namespace zub::viewer {
namespace {

constexpr double farthest = 2 * Viewport::max_size;

Pixel nearest_pixel(Point window) {
  const auto rounded = [](double value) {
    return static_cast<short>(std::floor(std::clamp(value, -farthest, farthest) + 0.5));
  };
  return {rounded(window.x), rounded(window.y)};
}

/// Replaces the parts of a line that go farther than `farthest` in the direction `outward` by stretches along
/// that border, as Sutherland and Hodgman (1974) do for polygons.
Array<Point> cut_off(const Array<Point>& points, Point outward) {
  // Positive beyond the border. Different signs at two neighbours mean a crossing: from x = 0 to x
  // = 32000 the excesses are -16000 and 16000, so the new point lies -16000 / -32000 = 0.5 of the
  // way along.
  const auto excess = [outward](Point p) { return p.x * outward.x + p.y * outward.y - farthest; };
  Array<Point> kept;
  for (Index i = 0; i < std::ssize(points); ++i) {
    // The first point is its own predecessor, so no crossing is found before it.
    const Point before = points[std::max<Index>(i - 1, 0)];
    const Point point = points[i];
    if ((excess(before) > 0) != (excess(point) > 0)) {
      kept.push_back(before + excess(before) / (excess(before) - excess(point)) * (point - before));
    }
    if (excess(point) <= 0) kept.push_back(point);
  }
  return kept;
}

}  // namespace

// The scene's y grows upwards and the window's downwards, hence the subtraction from the height.
Viewport::Viewport(const BoundingBox& box, Point origin, int width, int height)
    : XPPnt(width / box.width()),
      YPPnt(height / box.height()),
      origin_{std::trunc((origin.x - box.BBLX) * XPPnt), height - std::trunc((origin.y - box.BBLY) * YPPnt)} {
}

Point Viewport::to_window(Point point) const { return origin_ + Point{point.x * XPPnt, -point.y * YPPnt}; }

Pixel Viewport::pixel(Point point) const { return nearest_pixel(to_window(point)); }

int Viewport::length(double points) const {
  return static_cast<int>(std::min<double>(std::abs(points) * XPPnt + 0.5, max_size));
}

Array<Pixel> Viewport::path(std::span<const Point> points) const {
  Array<Point> window;
  for (const Point point : points) window.push_back(to_window(point));
  for (const Point outward : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}})
    window = cut_off(window, outward);

  Array<Pixel> pixels;
  for (const Point point : window) pixels.push_back(nearest_pixel(point));
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  return pixels;
}

}  // namespace zub::viewer
