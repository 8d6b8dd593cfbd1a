#include "numeric/geometry/akima.h"

#include <cmath>

namespace zub {
namespace {

constexpr Index extra_chords = 2;  // extrapolated at each end

AkimaError check_points(AkimaMode mode, std::span<const Point> points) {
  const bool increasing = points[1].x > points[0].x;
  for (Index i = 1; i < std::ssize(points); ++i) {
    const Point step = points[i] - points[i - 1];
    if (mode == AkimaMode::function && !(increasing ? step.x > 0 : step.x < 0)) {
      return AkimaError::not_monotone;
    }
    if (points[i] == points[i - 1]) return AkimaError::repeated_point;
  }
  return AkimaError::none;
}

/// The steps from point to point, continued linearly at both ends. For a function they are scaled to
/// (1, slope).
Array<Point> extended_chords(AkimaMode mode, std::span<const Point> points) {
  const Index count = std::ssize(points) - 1;
  Array<Point> chords(count + 2 * extra_chords);
  for (Index i = 0; i < count; ++i) {
    const Point step = points[i + 1] - points[i];
    chords[i + extra_chords] = mode == AkimaMode::function ? Point{1, step.y / step.x} : step;
  }
  if (count == 1) return Array<Point>(chords.size(), chords[extra_chords]);
  for (Index k = extra_chords - 1; k >= 0; --k) chords[k] = 2 * chords[k + 1] - chords[k + 2];
  for (Index k = count + extra_chords; k < std::ssize(chords); ++k) {
    chords[k] = 2 * chords[k - 1] - chords[k - 2];
  }
  return chords;
}

/// The tangent between the second and the third of four chords: (1, slope) for a function, otherwise of
/// length 1. Each of the two chords counts the more, the more the curve bends on the other side.
Point tangent(AkimaMode mode, std::span<const Point> chords) {
  const bool function = mode == AkimaMode::function;
  double weight_before = std::abs(cross(chords[2], chords[3]));
  double weight_after = std::abs(cross(chords[0], chords[1]));
  if (weight_before + weight_after == 0) {
    weight_before = function ? 1 : length(chords[2]);
    weight_after = function ? 1 : length(chords[1]);
  }
  const Point direction = weight_before * chords[1] + weight_after * chords[2];
  const double size = function ? direction.x : length(direction);
  return size > 0 ? Point{direction.x / size, direction.y / size} : direction;
}

}  // namespace

AkimaCurve splakima(AkimaMode mode, std::span<const Point> points, Index subintervals) {
  if (points.size() < 2 || subintervals < 2) return {AkimaError::too_few_points};
  if (const AkimaError error = check_points(mode, points); error != AkimaError::none) return {error};

  const Array<Point> chords = extended_chords(mode, points);
  const auto tangent_at = [&](Index i) { return tangent(mode, std::span(chords).subspan(i, 4)); };
  const Index intervals = std::ssize(points) - 1;

  AkimaCurve curve;
  curve.points.reserve(cell_count(intervals, subintervals) + 1);
  for (Index i = 0; i < intervals; ++i) {
    // The cubic in t from 0 to 1 that joins the two points along their tangents.
    const Point chord = points[i + 1] - points[i];
    const double reach = mode == AkimaMode::function ? chord.x : length(chord);
    const Point leaving = tangent_at(i);
    const Point linear = reach * leaving;
    const Point quadratic = 3 * chord - reach * (tangent_at(i + 1) + 2 * leaving);
    const Point cubic = chord - linear - quadratic;
    curve.points.push_back(points[i]);
    for (Index k = 1; k < subintervals; ++k) {
      const double t = static_cast<double>(k) / static_cast<double>(subintervals);
      curve.points.push_back(points[i] + t * (linear + t * (quadratic + t * cubic)));
    }
  }
  curve.points.push_back(points.back());
  return curve;
}

}  // namespace zub
