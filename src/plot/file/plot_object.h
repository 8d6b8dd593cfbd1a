#pragma once

// The drawing primitives. A command that draws checks `check_ps`, computes all that can fail, and then:
//
//   PlotObject object(command_text);
//   object.gsave();
//   object.set_clip();
//   object.ps_ltyp(1);
//   object.polyline(points);
//   object.stroke();
//   return object.finish();
//
// Positions are plot coordinates (see `to_plot`) unless said otherwise. Points that are not numbers are
// left out.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "base/writer.h"
#include "plot/file/arcs.h"
#include "plot/file/joins.h"
#include "plot/file/plot_file.h"
#include "plot/file/text.h"

namespace zub {

inline constexpr int solid_line = 1;      ///< the line type without dashes
inline constexpr int last_line_type = 9;  ///< the dashed types are 2 to this

/// Whether `number` is that of a plot symbol.
constexpr bool is_plot_symbol(int number) { return number >= 1 && number <= 17; }

/// Whether `level` lies between black, 0, and white, 1.
constexpr bool is_gray_level(double level) { return level >= 0 && level <= 1; }

enum class PathStep { move, line };

/// A circular arc, counterclockwise from `from` to `to` degrees.
struct Arc {
  Point centre;
  double radius;
  double from;
  double to;

  EllipticArc as_ellipse() const { return {centre, {radius, 0}, {0, radius}, from, to}; }
};

enum class LabelBox { none, white };

/// Keeps the clipping paths of the rest of the run clear of an axis line `mm` wide.
void note_axis_width(double mm);

/// One numbered object of the plot file, while it is being written.
class PlotObject {
 public:
  /// Writes the header with the next object number.
  explicit PlotObject(std::string_view title)
      : out_(write_object_header(title)), graphics_{.line_width = line_width_in_force()} {}
  PlotObject(const PlotObject&) = delete;
  PlotObject& operator=(const PlotObject&) = delete;

  /// Closes every `gsave` that is still open, so that nothing reaches later objects.
  ~PlotObject();

  /// Ends the object at once, and fails with a message when the file cannot be written.
  Status finish();

  /// Writes any other PostScript.
  template <class... Args>
  void print(Format<Args...> format, const Args&... args) {
    out_.print<Args...>(format, args...);
  }

  void gsave();
  void grestore();

  void ps_ltyp(int type);     ///< sets the line type
  void ps_lwidth(double mm);  ///< sets the line width
  void set_clip();            ///< confines drawing to the plot area, until `grestore`
  void translate(Point origin);
  void rotate(int degrees);  ///< turns the coordinates counterclockwise around their origin

  void move_to(Point point) { add_to_path(point, PathStep::move); }
  void line_to(Point point) { add_to_path(point, PathStep::line); }
  void add_to_path(Point point, PathStep step);

  /// Adds a point given in user coordinates to the path.
  void ps_2dplot(Point user, PathStep step) { add_to_path(to_plot(user), step); }

  /// Writes the coordinates of what follows in at least `width` characters, instead of 5.
  void set_coordinate_width(int width) { coordinate_width_ = width; }

  /// Adds an arc to the path, which PostScript joins to the current point, if there is one, by a line.
  void arc(const Arc& arc);

  /// Adds an arc of an ellipse in the same way, as lines as far as they can be drawn.
  void add_elliptic_arc(const EllipticArc& arc);

  /// Whether a figure that cannot be drawn as it is would show nothing: it lies wholly outside the plot
  /// area that clips it, or, unclipped, outside the drawable square; or, unless it is `filled`, its
  /// outline passes round the whole of that area.
  bool leaves_out(const EllipticArc& figure, bool filled) const;

  /// Adds a move to the first point and lines to the others.
  void polyline(std::span<const Point> points);

  /// The same for points in user coordinates.
  void user_polyline(std::span<const Point> points);

  /// Closes the current subpath, joining its last segment to its first. A way back that passes beyond the
  /// drawable square is led round it.
  void close_path();

  void stroke();
  void fill();     ///< fills the path in the current gray
  void newpath();  ///< forgets the path

  /// Counts a path that the caller has written itself, through `points`, as if it had been added.
  void note_path(std::span<const Point> points);

  /// Counts ink that the caller has drawn itself, such as a fill.
  void note_ink(const InkBox& ink) { add_ink(ink); }

  /// Fills the path, and leaves the line of the file open. Nothing unless `gray` is a gray level.
  void ps_fill(double gray);

  /// Fills the path, which stays to be stroked.
  void fill_and_keep(double gray);

  /// Prepares for symbols that reach `half_size` points from their centre. They are drawn solid.
  void begin_symbols(double half_size);

  /// Draws plot symbol `number`, if there is one, in the size given to `begin_symbols`.
  void ps_sym(int number, Point centre);

  /// Draws a text of `size` points, turned counterclockwise by `rotation` degrees.
  void plot_str(Point position, std::string_view text, double size, TextAlignment alignment,
                int rotation = 0);

  /// Draws a whole number of `size` mm centred on a position.
  void ps_nlab(int number, Point centre, double size, LabelBox box);

 private:
  /// What of the graphics state the bounding box depends on. gsave and grestore keep it.
  struct Graphics {
    Point origin;                        ///< of the plot coordinates, moved by `translate`
    int rotation = 0;                    ///< of the coordinates around `origin` by `rotate`, in degrees
    double line_width = 0;               ///< in points
    bool clipped = false;                ///< to the plot area, which the bounding box holds from the first
    InkBox path;                         ///< of the points of the current path
    PathCorners corners;                 ///< of the current path
    bool has_current_point = false;      ///< as PostScript has one, to which a path and an arc join
    std::optional<Point> subpath_start;  ///< where the current subpath began, as it was given
    Point last_written;                  ///< the last point of the path as it was written
    std::optional<Point> path_end;       ///< the last point given to the path, as it was given
  };

  /// Widens the bounding box to hold ink in the coordinates of the moment, unless it is clipped.
  void add_ink(const InkBox& ink);

  /// Where drawing can be seen, in the coordinates of the moment: the plot area when it clips, else the
  /// drawable square.
  InkBox visible_region() const;

  /// Begins a path afresh, as stroke, fill and newpath leave it.
  void forget_path();

  /// The text of a pair of coordinates. It is valid until the next call.
  std::string_view text_of(Point point);

  /// Adds the segment from `from` to `to` as far as it can be drawn.
  void add_drawable_part(Point from, Point to);
  void write_path_point(Point point, PathStep step);

  Writer& out_;
  int open_gsaves_ = 0;
  bool known_solid_ = false;  ///< the object itself has set solid lines
  bool move_is_due_ = false;  ///< the point that should have begun the subpath was left out
  Graphics graphics_;
  std::vector<Graphics> saved_graphics_;  ///< by each gsave still open
  double symbol_size_ = 0;
  int coordinate_width_ = 5;
  std::string pair_;
};

}  // namespace zub
