#pragma once

// How far the corners of a stroked path reach. PostScript joins the segments of a path with a mitre unless
// told otherwise: the outer edges of the two strokes are carried on until they meet, at (w/2) / sin(φ/2)
// from a corner of angle φ, on the bisector of the corner. Where that would exceed `mitre_limit` half
// widths (PostScript's default, 10, which no plot file changes), the corner is cut off flat and reaches no
// farther than w/2 from its point, as the ends of the strokes do.

#include <optional>

#include "base/array.h"
#include "plot/file/coordinates.h"

namespace zub {

inline constexpr double mitre_limit = 10;

/// Follows a path, as PostScript builds it, for the mitres of its corners.
class PathCorners {
 public:
  /// Begins a subpath.
  void move(Point point);

  /// A straight segment from the current point.
  void line(Point point);

  /// A smooth piece, such as an arc, that leaves the current point in the direction `departure`, and
  /// arrives at `end` in the direction `arrival`. Without a current point it begins a subpath.
  void curve(Point start, Point departure, Point end, Point arrival);

  /// Closes the subpath with a segment back to its start and joins it to its first segment there.
  void close();

  /// Forgets the path.
  void clear() { *this = {}; }

  /// Where the mitres reach for a line `half_width` wide. Only those that reach beyond `half_width` from
  /// their corner along an axis are counted; the rest are in the margin that every stroked point has.
  InkBox mitres(double half_width) const;

 private:
  struct Mitre {
    Point corner;
    Point tip;  ///< from the corner, in half widths
  };

  /// Joins a segment that arrives in direction `arrival` with the next, which departs in `departure`.
  void join(Point corner, Point arrival, Point departure);

  /// Adds the straight segment from the current point to `point`, and joins it to the one before.
  void add_segment(Point point);

  Array<Mitre> mitres_;
  std::optional<Point> start_;            ///< of the current subpath; none before a move
  Point pen_;                             ///< the current point
  std::optional<Point> first_departure_;  ///< of the subpath's first segment of any length
  std::optional<Point> last_arrival_;     ///< of its last segment of any length
};

}  // namespace zub
