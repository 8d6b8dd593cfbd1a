// plot, plotp and plotm: lines, steps, needles and symbols through points.

#include <algorithm>
#include <cmath>

#include "plot/commands.h"
#include "plot/draw/common.h"
#include "store/data_access.h"

namespace zub {
namespace {

// With other values of dir= the points are joined by straight lines.
constexpr int horizontal_first = 1;  // values of dir=
constexpr int vertical_first = 2;

/// The corner of the step between two points; nothing when they are joined directly.
std::optional<Point> step_corner(Point from, Point to, int direction) {
  // From (1,2) to (4,6) the corner is (4,2) here and (1,6) when the vertical part comes first.
  if (direction == horizontal_first) return Point{to.x, from.y};
  if (direction == vertical_first) return Point{from.x, to.y};
  return std::nullopt;
}

// The path goes up from the base line to the first point, follows the same steps as draw_line and
// goes down to the base line below the last point.
void fill_under_line(PlotObject& object, std::span<const Point> points, int direction, double gray) {
  object.ps_lwidth(0);
  if (points.empty()) return;
  object.polyline({{{points.front().x, 0}, points.front()}});
  for (Index i = 1; i < std::ssize(points); ++i) {
    if (const auto corner = step_corner(points[i - 1], points[i], direction)) object.line_to(*corner);
    object.line_to(points[i]);
  }
  object.line_to({points.back().x, 0});
  object.fill_and_keep(gray);
  // The fill keeps its path, which must be dropped here, or the next stroke would also draw the
  // border of the gray area.
  object.newpath();
}

/// Whether a step differs from none in the two decimals of the file.
bool is_visible(Point step) { return std::abs(step.x) >= 0.005 || std::abs(step.y) >= 0.005; }

void draw_arrow_head(PlotObject& object, Point direction, const ParameterStore& pm) {
  // The step itself gives the direction, unless it is too long to be written.
  const double longer = std::max(std::abs(direction.x), std::abs(direction.y));
  // Both components shrink by one factor, taken from the longer one, so the angle stays the same.
  if (!is_drawable(direction)) direction = (drawable(longer) / longer) * direction;
  object.gsave();
  // The current point waits on the PostScript stack while the stroke clears the path, and is then
  // set again for the head. The surrounding gsave and grestore bring back the path and the
  // unrotated axes for the rest of draw_line.
  object.print("currentpoint\nstroke m\n%5.2f %5.2f\natan\nrotate\n", direction.y, direction.x);
  fill_arrow_head(object, {pm.PMA1, pm.PMA2});
  object.grestore();
}

/// `riser` says whether the vertical part of a step is drawn or passed over.
void draw_line(PlotObject& object, std::span<const Point> points, PathStep riser, const ParameterStore& pm) {
  if (points.empty()) return;
  Point pen = points.front();
  std::optional<Point> last_segment;
  const auto go_to = [&](Point point, PathStep step) {
    object.add_to_path(point, step);
    // Only drawn segments can direct the arrow, not risers that are passed over. Segments that
    // would be written as 0.00 0.00 are skipped, because atan fails in PostScript when both
    // operands are zero; an earlier visible segment is used instead.
    if (step == PathStep::line && is_visible(point - pen)) last_segment = point - pen;
    pen = point;
  };
  for (const Point& point : points) {
    // Compares addresses, not coordinates, so a later point at the same place is still joined by a
    // line.
    if (&point == &points.front()) {
      go_to(point, PathStep::move);
    } else if (const auto corner = step_corner(pen, point, pm.PMDIR)) {
      // The riser is the first part of a step when the vertical part comes first, and the second
      // part when the horizontal one does.
      go_to(*corner, pm.PMDIR == vertical_first ? riser : PathStep::line);
      go_to(point, pm.PMDIR == horizontal_first ? riser : PathStep::line);
    } else {
      go_to(point, PathStep::line);
    }
    // A needle goes down to the base line and back up, so the path continues from the point and
    // `pen` stays right. A point at height 50 gives 0 -50.00 rl 0 50.00 rl.
    if (pm.PMR != 0) object.print("0 %5.2f rl 0 %5.2f rl\n", drawable(-point.y), drawable(point.y));
  }
  // A head far off is left out.
  if (has_arrow(pm) && last_segment && is_drawable(pen)) draw_arrow_head(object, *last_segment, pm);
  object.stroke();
}

// Draws in the order gray area, line, symbols, so that later parts lie on top. The callers flush
// the plot file, which lets pl_plotm do it once for many lines.
void draw_points(std::string_view title, Array<Point> user_points, PathStep riser, const ParameterStore& pm) {
  const Array<Point> points = place_points(std::move(user_points), pm);
  PlotObject object(title);
  object.gsave();
  clip_unless_refused(object, pm);
  if (const auto gray = fill_gray(pm)) fill_under_line(object, points, pm.PMDIR, *gray);
  // Comes after the fill, which has set the width to 0, and does not depend on the line type, so
  // that it also holds when lt=0 leaves out the line.
  if (pm.PMLW > 0) object.ps_lwidth(pm.PMLW);
  if (pm.PMLW > 0 && pm.PMLT > 0) {
    object.ps_ltyp(pm.PMLT);
    draw_line(object, points, riser, pm);
  }
  draw_symbols(object, points, pm);
}

Status plot_points(const Command& command, std::optional<Array<Point>> points, const ParameterStore& pm) {
  if (!points) return Status::failed;
  // With ns=1 the vertical parts of steps are passed over, leaving only the horizontal ones.
  draw_points(command.text(), std::move(*points), pm.PMNS == 1 ? PathStep::move : PathStep::line, pm);
  return flush_plot_file();
}

}  // namespace

Status pl_plot(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::variables, Need::required, Sel::applied);
  return pm ? plot_points(command, selected_points(*pm), *pm) : Status::failed;
}

Status pl_plotp(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::numbers);
  return pm ? plot_points(command, listed_points(*pm), *pm) : Status::failed;
}

// Draws one line per case, with the variables taken in pairs as x and y: four variables give each
// case a line of two points.
Status pl_plotm(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::variables);
  if (!pm) return Status::failed;
  const VariableList& variables = pm->PMVIdx;
  if (variables.empty() || variables.size() % 2 != 0) return fail(Message::syntax);

  for (Index i = 0; i < data_matrix.NOC; ++i) {
    Array<Point> points;
    for (Index k = 0; k < std::ssize(variables); k += 2) {
      points.push_back({get_data(variables[k], i), get_data(variables[k + 1], i)});
    }
    // Each case gets a plot object of its own, titled with its number counted from 1.
    draw_points(formatted("%s [case %d]", command.text(), i + 1), std::move(points), PathStep::line, *pm);
  }
  return flush_plot_file();
}

}  // namespace zub
