#include "plot/file/coordinates.h"

#include <algorithm>
#include <cmath>

#include "base/conversion.h"

namespace zub {
namespace {

/// PostScript interpreters hold positions on the device in fixed point: Ghostscript's reach 2^23 pixels,
/// a quarter of a million points at 2400 dpi, and an X server takes 16-bit pixels. A square of 2^15 points
/// (11.6 m) each way from the origin of the plot coordinates holds any page many times over, and keeps
/// clear of both even under a scale of 7.
constexpr double farthest_point = 32768;

/// Positions are held within this, so that a point far off still shows the way to it, and the difference
/// of two positions is still a number.
constexpr double farthest_position = 1e300;

double log_range(const PlotAxis& axis) { return std::log(axis.PA2) - std::log(axis.PA1); }

double unlimited_position(const PlotAxis& axis, double value) {
  if (!axis.PSLog) return (value - axis.PA1) / axis.range() * PtMM * axis.mm;
  if (value <= 0) return 0;
  return (std::log(value) - std::log(axis.PA1)) / log_range(axis) * PtMM * axis.mm;
}

int in_five_characters(double value) { return std::clamp(saturated_int(value), -9999, 99999); }

Point origin_of(const PlotCoordinates& system) {
  return {static_cast<double>(system.XOrg), static_cast<double>(system.YOrg)};
}

}  // namespace

double drawable(double points) { return std::clamp(points, -farthest_point, farthest_point); }

Point drawable(Point point) { return {drawable(point.x), drawable(point.y)}; }

bool is_drawable(Point point) {
  return std::abs(point.x) <= farthest_point && std::abs(point.y) <= farthest_point;
}

bool is_drawable(const InkBox& box) {
  return box.is_empty() || (is_drawable(box.low) && is_drawable(box.high));
}

InkBox drawable_square() { return {{-farthest_point, -farthest_point}, {farthest_point, farthest_point}}; }

std::optional<SegmentPart> drawable_part(Point from, Point to) {
  // Liang and Barsky: each side of the square bounds the fraction from one end.
  struct Crossing {
    double fraction;
    Point point;
  };
  Crossing enter{0, from};
  Crossing leave{1, to};
  const Point step = to - from;
  // Where the segment meets a side, reckoned from the end nearer to it, so that an end far beyond the square
  // costs no precision.
  const auto on_side_x = [&](double x) {
    const Point near = std::abs(x - from.x) < std::abs(x - to.x) ? from : to;
    return Point{x, std::clamp(near.y + (x - near.x) * (step.y / step.x), -farthest_point, farthest_point)};
  };
  const auto on_side_y = [&](double y) {
    const Point near = std::abs(y - from.y) < std::abs(y - to.y) ? from : to;
    return Point{std::clamp(near.x + (y - near.y) * (step.x / step.y), -farthest_point, farthest_point), y};
  };
  const auto bound = [&](double toward_side, double room, auto side_point) {
    if (toward_side == 0) return room >= 0;
    const double fraction = room / toward_side;
    if (toward_side < 0 && fraction > enter.fraction) enter = {fraction, side_point()};
    if (toward_side > 0 && fraction < leave.fraction) leave = {fraction, side_point()};
    return true;
  };
  const double side = farthest_point;
  const bool inside = bound(-step.x, from.x + side, [&] { return on_side_x(-side); }) &&
                      bound(step.x, side - from.x, [&] { return on_side_x(side); }) &&
                      bound(-step.y, from.y + side, [&] { return on_side_y(-side); }) &&
                      bound(step.y, side - from.y, [&] { return on_side_y(side); });
  if (!inside || enter.fraction > leave.fraction) return std::nullopt;
  return SegmentPart{enter.fraction, leave.fraction, enter.point, leave.point};
}

bool PlotAxis::is_valid() const {
  return range() > 0 && std::isfinite(range()) && mm > 0 && (!PSLog || (PA1 > 0 && log_range(*this) > 0));
}

double PlotAxis::position(double value) const {
  return std::clamp(unlimited_position(*this, value), -farthest_position, farthest_position);
}

double PlotAxis::value_at(double position) const {
  const double share = position / (PtMM * mm);
  return PSLog ? PA1 * std::exp(share * log_range(*this)) : PA1 + share * range();
}

double PlotAxis::extent(double value) const {
  const double points = PSLog ? unlimited_position(*this, value) : value / range() * PtMM * mm;
  return std::clamp(points, -farthest_position, farthest_position);
}

double PlotAxis::moved(double value, double distance) const {
  if (!PSLog) return value + distance * range() / mm;
  return (value > 0 ? value : PA1) * std::exp(distance * log_range(*this) / mm);
}

Point PageTransform::shift_to(const PlotCoordinates& system) const {
  return origin_of(system) - nominal_origin_;
}

void PageTransform::enter(const PlotCoordinates& system) {
  origin_ = to_page(shift_to(system));
  nominal_origin_ = origin_of(system);
  const auto [cosine, sine] = unit_step(system.ROTFac);
  const Point turned_x = cosine * x_step_ + sine * y_step_;
  const Point turned_y = cosine * y_step_ - sine * x_step_;
  x_step_ = system.SCALXFac * turned_x;
  y_step_ = system.SCALYFac * turned_y;
}

void InkBox::include(Point point) {
  low = {std::min(low.x, point.x), std::min(low.y, point.y)};
  high = {std::max(high.x, point.x), std::max(high.y, point.y)};
}

void InkBox::include(const InkBox& other) {
  if (other.is_empty()) return;
  include(other.low);
  include(other.high);
}

bool InkBox::meets(const InkBox& other) const {
  return !is_empty() && !other.is_empty() && low.x <= other.high.x && other.low.x <= high.x &&
         low.y <= other.high.y && other.low.y <= high.y;
}

InkBox InkBox::moved(Point shift, double margin) const {
  if (is_empty()) return *this;
  return {low + shift - Point{margin, margin}, high + shift + Point{margin, margin}};
}

InkBox InkBox::turned(double degrees) const {
  if (is_empty() || degrees == 0) return *this;
  const auto [cosine, sine] = unit_step(degrees);
  InkBox box;
  for (const Point corner : {low, high, Point{low.x, high.y}, Point{high.x, low.y}}) {
    box.include(Point{cosine * corner.x - sine * corner.y, sine * corner.x + cosine * corner.y});
  }
  return box;
}

InkBox InkBox::of_arc(Point centre, double radius, double from, double to) {
  constexpr double quarter = 90;
  while (to < from) to += 4 * quarter;
  InkBox box;
  box.include(centre + radius * unit_step(from));
  box.include(centre + radius * unit_step(to));
  for (double side = std::ceil(from / quarter) * quarter; side < to && side < from + 4 * quarter;
       side += quarter) {
    box.include(centre + radius * unit_step(side));
  }
  return box;
}

BoundingBox BoundingBox::around(Point page) {
  constexpr double noise = 1e-6;  // a rotation by 90 degrees is not exact
  return {in_five_characters(std::floor(page.x + noise)), in_five_characters(std::floor(page.y + noise)),
          in_five_characters(std::ceil(page.x - noise)), in_five_characters(std::ceil(page.y - noise))};
}

BoundingBox BoundingBox::writable() const {
  return {in_five_characters(BBLX), in_five_characters(BBLY), in_five_characters(BBUX),
          in_five_characters(BBUY)};
}

void BoundingBox::include(const BoundingBox& other) {
  BBLX = std::min(BBLX, other.BBLX);
  BBLY = std::min(BBLY, other.BBLY);
  BBUX = std::max(BBUX, other.BBUX);
  BBUY = std::max(BBUY, other.BBUY);
}

}  // namespace zub
