#pragma once

#include <cmath>
#include <numbers>

namespace zub {

/// A point of the plane, or the step from one point to another.
struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
};

constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
constexpr Point operator*(double factor, Point a) { return {factor * a.x, factor * a.y}; }

/// Positive when `b` points to the left of `a`, zero when they are parallel.
constexpr double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

constexpr Point midpoint(Point a, Point b) { return 0.5 * (a + b); }

inline double length(Point a) { return std::hypot(a.x, a.y); }
inline bool is_number(Point a) { return !std::isnan(a.x) && !std::isnan(a.y); }
inline bool is_finite(Point a) { return std::isfinite(a.x) && std::isfinite(a.y); }

/// The step of length 1 in a direction given in degrees, counterclockwise from the x axis.
inline Point unit_step(double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  return {std::cos(radians), std::sin(radians)};
}

/// The direction of a step in degrees, from 0 to 360.
inline double direction_of(Point step) {
  const double degrees = std::atan2(step.y, step.x) * 180 / std::numbers::pi;
  return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace zub
