#pragma once

// Three kinds of coordinates meet in a plot. User coordinates are those of the data. Plot coordinates are
// points (1/72 inch) from the lower left corner of the plot area; all drawing is written in them. Page
// coordinates are points from the corner of the page; only origins and the bounding box use them.

#include <cmath>
#include <cstdint>
#include <optional>

#include "numeric/geometry/point.h"

namespace zub {

inline constexpr double PtMM = 2.835;  ///< points per millimetre
inline constexpr double LWDef = 0.2;   ///< default line width in mm
inline constexpr double FSDef = 2.0;   ///< default font size in mm
inline constexpr double PTLen = 1.8;   ///< default length of a tick mark in mm

/// A plot coordinate or length, held within the range that PostScript interpreters can draw.
double drawable(double points);
Point drawable(Point point);
bool is_drawable(Point point);

/// The part of a segment that is drawable, as fractions of the way from its start, and its ends.
struct SegmentPart {
  double enter;
  double leave;
  Point first;
  Point last;
};

/// Nothing when no part of the segment from `from` to `to` is drawable.
std::optional<SegmentPart> drawable_part(Point from, Point to);

inline double mm_to_points(double mm) { return drawable(mm * PtMM); }

/// The size in points of the font that the parameter fs= stands for.
inline double font_points(double fs) { return mm_to_points(1.5 * fs); }

struct PlotAxis {
  double PA1 = 0;      ///< user coordinate at the lower or left end
  double PA2 = 0;      ///< user coordinate at the other end
  double mm = 0;       ///< length on the page
  bool PSLog = false;  ///< the scale is logarithmic

  bool is_valid() const;
  double range() const { return PA2 - PA1; }
  double points() const { return mm_to_points(mm); }
  std::int64_t whole_points() const { return static_cast<std::int64_t>(points() + 0.5); }

  /// The plot coordinate of a user coordinate. On a logarithmic axis, 0 and below lie at the lower end. It
  /// may lie beyond what can be drawn: the drawing primitives cut what leads there.
  double position(double value) const;

  /// The user coordinate at a plot coordinate: the inverse of `position` within the drawable range.
  double value_at(double position) const;

  /// How many points lie between the user coordinates 0 and `value`. It may be more than can be drawn.
  double extent(double value) const;

  /// The user coordinate that lies `distance` mm farther along the axis than `value`.
  double moved(double value, double distance) const;
};

/// A coordinate system: a rectangle on the page, with user coordinates along its sides.
struct PlotCoordinates {
  int XOrg = 150;  ///< page position of the lower left corner
  int YOrg = 460;
  PlotAxis x{.mm = 120};
  PlotAxis y{.mm = 80};
  double SCALXFac = 1;  ///< scale factors of everything drawn
  double SCALYFac = 1;
  double ROTFac = 0;  ///< rotation of everything drawn, in degrees

  Point to_plot(Point user) const { return {x.position(user.x), y.position(user.y)}; }
  Point to_user(Point plot) const { return {x.value_at(plot.x), y.value_at(plot.y)}; }

  /// The upper right corner of the plot area in plot coordinates.
  Point corner() const { return {x.points(), y.points()}; }
};

/// The way from plot coordinates to the page. Each coordinate system of a file is moved, rotated and scaled
/// on top of those before it.
class PageTransform {
 public:
  void enter(const PlotCoordinates& system);

  /// How far the origin of `system` lies from that of the system entered last.
  Point shift_to(const PlotCoordinates& system) const;

  Point to_page(Point plot) const { return origin_ + plot.x * x_step_ + plot.y * y_step_; }

  /// Whether plot coordinates are neither rotated nor scaled.
  bool only_shifts() const { return x_step_ == Point{1, 0} && y_step_ == Point{0, 1}; }

 private:
  Point nominal_origin_;  ///< as given for the last system
  Point origin_;
  Point x_step_{1, 0};
  Point y_step_{0, 1};
};

/// Where ink lies: a rectangle of plot coordinates, or none.
struct InkBox {
  Point low{HUGE_VAL, HUGE_VAL};
  Point high{-HUGE_VAL, -HUGE_VAL};

  /// The square of half side `reach` around a point.
  static InkBox around(Point centre, double reach) {
    return {centre - Point{reach, reach}, centre + Point{reach, reach}};
  }

  bool is_empty() const { return !(low.x <= high.x && low.y <= high.y); }
  bool meets(const InkBox& other) const;
  void include(Point point);
  void include(const InkBox& other);

  /// The box moved by `shift` and then widened by `margin` on every side.
  InkBox moved(Point shift, double margin = 0) const;

  /// The box that holds this one turned counterclockwise by `degrees` around the origin.
  InkBox turned(double degrees) const;

  /// The box of a circular arc, counterclockwise from `from` to `to` degrees.
  static InkBox of_arc(Point centre, double radius, double from, double to);
};

/// Whether a box lies within the range that PostScript interpreters can draw.
bool is_drawable(const InkBox& box);

/// That range.
InkBox drawable_square();

/// A rectangle of the page in whole points.
struct BoundingBox {
  int BBLX = 0;  ///< left
  int BBLY = 0;  ///< bottom
  int BBUX = 0;  ///< right
  int BBUY = 0;  ///< top

  /// The smallest box that holds a point of the page, as far as five characters can write it.
  static BoundingBox around(Point page);

  /// The box as far as five characters can write it.
  BoundingBox writable() const;

  void include(const BoundingBox& other);

  double width() const { return static_cast<double>(BBUX) - BBLX; }
  double height() const { return static_cast<double>(BBUY) - BBLY; }
  bool is_empty() const { return BBUX <= BBLX || BBUY <= BBLY; }
};

}  // namespace zub
