// plotch, plots and plotsp: convex hulls and smooth curves.

#include <algorithm>
#include <numeric>

#include "base/conversion.h"
#include "numeric/geometry/akima.h"
#include "numeric/geometry/convex_hull.h"
#include "plot/commands.h"
#include "plot/draw/common.h"

namespace zub {
namespace {

// Fewest pieces that smoothing makes between two knots: a lower ns= leaves a hull as a polygon,
// while plots and plotsp raise it to this value.
constexpr int fewest_subintervals = 2;

void begin_curve(PlotObject& object, const ParameterStore& pm) {
  object.gsave();
  clip_unless_refused(object, pm);
  object.ps_lwidth(pm.PMLW);
  object.ps_ltyp(pm.PMLT);
}

// With lw=0 the path is dropped instead of stroked, because PostScript draws a line of width 0 as
// the thinnest line of the device. Either way the path is gone before symbols are added.
void end_curve(PlotObject& object, const ParameterStore& pm) {
  if (pm.PMLW > 0) {
    object.stroke();
  } else {
    object.newpath();
  }
}

/// Moves the vertices `mm` away from their mean, along both axes.
Array<Point> enlarged(Array<Point> vertices, double mm) {
  const Point sum = std::accumulate(vertices.begin(), vertices.end(), Point{});
  const auto count = static_cast<double>(vertices.size());
  // The vertices must not be empty, or this divides by zero; pl_plotch gives up on an empty hull
  // beforehand. For the square (0,0), (2,0), (2,2), (0,2) the mean is (1,1), so the vertex (2,2)
  // moves `mm` to the right and `mm` up.
  const Point mean{sum.x / count, sum.y / count};
  const PlotCoordinates& system = plot_coordinates();
  for (auto& [x, y] : vertices) {
    x = system.x.moved(x, x > mean.x ? mm : -mm);
    if (y != mean.y) y = system.y.moved(y, y > mean.y ? mm : -mm);
  }
  return vertices;
}

// Needs at least one point. The first point is repeated at the end even if it is there already.
Array<Point> closed(Array<Point> points) {
  points.push_back(points.front());
  return points;
}

/// The smooth curve through points given in user coordinates, in plot coordinates. It is laid on the page,
/// where both directions have one unit, so that it does not depend on the units of the axes.
AkimaCurve smooth_on_page(Array<Point> knots, Index subintervals) {
  for (Point& knot : knots) knot = to_plot(knot);
  return splakima(AkimaMode::plane_curve, knots, subintervals);
}

/// The closed outline of a hull in plot coordinates, smoothed and enlarged as ns= and ic= say.
Array<Point> hull_outline(const Array<Point>& hull, const ParameterStore& pm) {
  if (pm.PMNS >= fewest_subintervals) {
    // Enlarging works on user coordinates, so it comes before smooth_on_page converts the
    // vertices. The hull is closed last, so that the repeated vertex does not count twice in the
    // mean.
    AkimaCurve curve = smooth_on_page(closed(pm.PMIC > 0 ? enlarged(hull, pm.PMIC) : hull), pm.PMNS);
    if (curve.error == AkimaError::none) return std::move(curve.points);
    // A failed smoothing is reported but does not end the command: the plain polygon below, which
    // is not enlarged, is drawn instead.
    printf1("Error (%d) in smoothing algorithm.\n", static_cast<int>(curve.error));
  }
  Array<Point> outline = closed(hull);
  for (Point& point : outline) point = to_plot(point);
  return outline;
}

/// Writes the curve in user coordinates. Every `subintervals`-th point is a knot, as it was given.
void write_curve(Writer& out, std::span<const Point> points, std::span<const Point> knots, Index subintervals,
                 const NumberFormat& format) {
  const PlotCoordinates& system = plot_coordinates();
  for (Index i = 0; i < std::ssize(points); ++i) {
    // Knots are copied from the input because a conversion to the page and back could change their
    // last digits. With 3 knots and 2 subintervals, points 0, 2 and 4 are the knots 0, 1 and 2,
    // while points 1 and 3 are converted back.
    const Point user = i % subintervals == 0 ? knots[i / subintervals] : system.to_user(points[i]);
    out.print("%6d ", i + 1);
    out.numbers(format, {{user.x, user.y}});
    out.newline();
  }
}

Status plot_smooth_curve(const Command& command, std::optional<Array<Point>> knots,
                         const ParameterStore& pm) {
  if (!knots) return Status::failed;
  // Points that are not finite go first, so that equal points separated only by such a point
  // become neighbours and are merged in the next step.
  std::erase_if(*knots, [](Point point) { return !is_finite(point); });
  // Only repeats in a row are merged; a curve may come back to an earlier point. The count below
  // is taken afterwards, so three equal points count as one and are refused.
  knots->erase(std::unique(knots->begin(), knots->end()), knots->end());
  if (knots->size() < 2) return fail(Message::need_two_points);
  const bool is_closed = saturated_int(pm.PMSC) == 1;
  // A list that already ends where it starts gets no second closing point, which would be a repeat
  // of its neighbour.
  if (is_closed && knots->back() != knots->front()) knots->push_back(knots->front());

  const Index subintervals = std::max(pm.PMNS, fewest_subintervals);
  // The ends are converted here because the knots may be moved away in the call below, and the
  // points of the curve are moved away before the fill.
  const Point first = to_plot(knots->front());
  const Point last = to_plot(knots->back());
  // The knots are copied only if write_curve needs them afterwards.
  AkimaCurve curve = smooth_on_page(pm.PMF1d ? *knots : std::move(*knots), subintervals);
  // Unlike the hull, these curves have no polygon to fall back on. The command ends before a table
  // is written or a plot object is begun.
  if (curve.error != AkimaError::none) return fail("Error in smoothing algorithm.\n");
  if (pm.PMF1d) write_curve(*pm.PMF1d, curve.points, *knots, subintervals, pm.PMFmt);

  PlotObject object(command.text());
  begin_curve(object, pm);
  object.polyline(take_plot_points(std::move(curve.points), pm));
  if (const auto gray = fill_gray(pm); gray && is_closed) {
    object.fill_and_keep(*gray);
  } else if (gray) {
    // An open curve has no inside, so the gray goes between it and the base, bounded by its two
    // ends.
    fill_below(object, first, last, *gray);
  }
  end_curve(object, pm);
  // Symbols mark the two ends alone, which coincide on a closed curve.
  draw_symbols(object, {{first, last}}, pm);
  return object.finish();
}

}  // namespace

Status pl_plotch(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::variables, Need::required, Sel::applied);
  auto points = pm ? selected_points(*pm) : std::nullopt;
  if (!points) return Status::failed;
  // The hull is a separate array because the symbols below are drawn at the selected points, not
  // just at the vertices.
  const Array<Point> hull = convex(*points);
  if (hull.empty()) return fail(Message::no_cases_selected);
  Array<Point> outline = hull_outline(hull, *pm);

  PlotObject object(command.text());
  begin_curve(object, *pm);
  object.polyline(take_plot_points(std::move(outline), *pm));
  if (const auto gray = fill_gray(*pm)) object.fill_and_keep(*gray);
  end_curve(object, *pm);
  draw_symbols(object, place_points(std::move(*points), *pm), *pm);
  return object.finish();
}

Status pl_plots(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::variables, Need::required, Sel::applied);
  return pm ? plot_smooth_curve(command, selected_points(*pm), *pm) : Status::failed;
}

Status pl_plotsp(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::numbers);
  return pm ? plot_smooth_curve(command, listed_points(*pm), *pm) : Status::failed;
}

}  // namespace zub
