#include "plot/file/arcs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zub {
namespace {

constexpr double quarter = 90;    // degrees
constexpr int finest_split = 48;  // halvings of a quarter, near the precision of an angle

class Tracer {
 public:
  Tracer(const EllipticArc& arc, const InkBox& region, double tolerance)
      : arc_(arc),
        region_(region),
        tolerance_(tolerance),
        largest_axis_(std::hypot(length(arc.x_axis), length(arc.y_axis))) {}  // no less than either

  Array<Point> trace() {
    points_.push_back(arc_.at(arc_.from));
    const double span = arc_.to - arc_.from;
    const int pieces = std::max(1, static_cast<int>(std::ceil(span / quarter)));
    for (int k = 0; k < pieces; ++k) {
      add_piece(arc_.from + span * k / pieces, arc_.from + span * (k + 1) / pieces, 0);
    }
    return std::move(points_);
  }

 private:
  /// Adds the piece from `a` to `b` degrees, of at most a quarter.
  void add_piece(double a, double b, int splits) {
    const double middle = (a + b) / 2;
    const double half = (b - a) / 2 * std::numbers::pi / 180;
    const Point end = arc_.at(b);
    // The piece lies in the triangle of its ends and the meeting point of its tangents there, and departs
    // from its chord by no more than the largest axis times 1 - cos(half).
    InkBox hull;
    hull.include(points_.back());
    hull.include(end);
    hull.include(arc_.centre + (1 / std::cos(half)) * (arc_.at(middle) - arc_.centre));
    const double departure = largest_axis_ * 2 * std::pow(std::sin(half / 2), 2);
    if (!hull.meets(region_) || departure <= tolerance_ || splits == finest_split) {
      points_.push_back(end);
      return;
    }
    add_piece(a, middle, splits + 1);
    add_piece(middle, b, splits + 1);
  }

  const EllipticArc& arc_;
  const InkBox& region_;
  double tolerance_;
  double largest_axis_;
  Array<Point> points_;
};

}  // namespace

Point EllipticArc::at(double degrees) const {
  const Point step = unit_step(degrees);
  return centre + step.x * x_axis + step.y * y_axis;
}

InkBox EllipticArc::reach() const {
  const Point half{std::hypot(x_axis.x, y_axis.x), std::hypot(x_axis.y, y_axis.y)};
  return {centre - half, centre + half};
}

bool EllipticArc::encloses(const InkBox& area, double margin) const {
  // In the coordinates in which the ellipse is the unit circle, a distance shrinks by no more than the
  // smaller axis.
  const double determinant = cross(x_axis, y_axis);
  const double smaller_axis = std::abs(determinant) / std::max(length(x_axis), length(y_axis));
  if (area.is_empty() || !(smaller_axis > margin)) return false;
  const double inner = 1 - margin / smaller_axis;
  for (const Point corner :
       {area.low, area.high, Point{area.low.x, area.high.y}, Point{area.high.x, area.low.y}}) {
    const Point offset = corner - centre;
    const Point unit{cross(offset, y_axis) / determinant, cross(x_axis, offset) / determinant};
    if (!(length(unit) < inner)) return false;
  }
  return true;
}

Array<Point> EllipticArc::trace(const InkBox& region, double tolerance) const {
  return Tracer(*this, region, tolerance).trace();
}

}  // namespace zub
