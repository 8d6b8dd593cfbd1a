// plframe, plrec, ploto, plote and plotk: rectangles, circles, ellipses and arcs.

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "plot/commands.h"
#include "plot/draw/common.h"
#include "plot/file/format.h"

namespace zub {
namespace {

constexpr double full_turn = 360;

/// With nc=, makes room in the bounding box for a figure that reaches `radii` from its centre.
void make_room(Point centre, Point radii, const ParameterStore& pm) {
  if (pm.PMNC == 0) return;
  // Adds the leftmost, rightmost, lowest and highest points of the figure to the box.
  for (const Point reach : {Point{radii.x, 0}, Point{0, radii.y}}) {
    upd_bbox(centre - reach);
    upd_bbox(centre + reach);
  }
  // Half of the pen's width lies outside the path, so the ink reaches that much further.
  if (pm.PMNC == 1) upd_ink(InkBox{centre - radii, centre + radii}.moved({0, 0}, mm_to_points(pm.PMLW) / 2));
}

void begin_figure(PlotObject& object, const ParameterStore& pm) {
  object.gsave();
  clip_unless_refused(object, pm);
  set_line_style(object, pm);
}

/// The direction of a step in degrees, from -90 to 270.
double heading(Point step) {
  const double degrees = direction_of(step);
  // A direction of 315 degrees becomes -45, while 270 stays as it is.
  return degrees > 270 ? degrees - full_turn : degrees;
}

/// The arc between two points that meets their chord at `angle` degrees: to the left of the way from the
/// first to the second when the angle is positive, otherwise to the right.
Arc arc_between(Point first, Point second, double angle) {
  const Point chord = second - first;
  const double opening = std::abs(angle);
  // The chord is 2 r sin(angle), which gives the radius. An angle of 0 or 180 would divide by
  // zero; pl_plotk does not let them through.
  const double radius = length(chord) / (2 * unit_step(opening).y);
  const double middle = heading(chord) + (angle > 0 ? 90 : 270);
  const Point start = angle > 0 ? second : first;  // arcs run counterclockwise
  // The arc spans twice the angle around its middle. From (0,0) to (10,0) at 90 degrees the radius
  // is 5, the middle 90 and the start (10,0), so the centre is (5,0) and the arc runs from 0 to
  // 180, above the chord. At -90 it starts at (0,0) and runs from 180 to 360, below the chord.
  return {start - radius * unit_step(middle - opening), radius, middle - opening, middle + opening};
}

void draw_final_arc(PlotObject& object, Point first, Point second, const ParameterStore& pm) {
  const Point chord = second - first;
  // Points that coincide have no chord and so no direction; the caller still strokes the lines
  // before them.
  if (std::abs(chord.x) <= EPSI1 && std::abs(chord.y) <= EPSI1) return;
  // Ends the path of the straight lines, since PostScript would otherwise join their last point to
  // the start of the arc, which may be at the far end.
  object.stroke();
  const Arc arc = arc_between(first, second, pm.PMSC);
  if (!object.leaves_out(arc.as_ellipse(), false)) object.arc(arc);
  if (!has_arrow(pm) || !is_drawable(second)) return;  // a head far off is left out
  object.move_to(second);
  // The arc arrives turned from its chord by the angle: with a heading of 0 and sc=90 it bulges
  // upwards and comes down at -90 degrees. The current point is kept on the stack across the
  // stroke.
  object.print("currentpoint\nstroke\nm\n%5.2f rotate\n", heading(chord) - pm.PMSC);
  fill_arrow_head(object, {pm.PMA1, pm.PMA2});
}

}  // namespace

Status pl_frame(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::none, Need::optional);
  if (!pm) return Status::failed;
  const Point size = plot_coordinates().corner();
  const std::string path =
      formatted("0 0 m\n%5.2f 0 l\n%5.2f %5.2f l\n0 %5.2f l\n0 0 l\n", size.x, size.x, size.y, size.y);

  PlotObject object(command.text());
  object.gsave();
  set_line_style(object, *pm);
  // The path is written twice, for the fill and for the line. The gsave around the fill keeps its
  // gray from colouring the frame.
  if (const auto gray = fill_gray(*pm)) object.print("gsave %4.2f setgray\n%sfill\ngrestore\n", *gray, path);
  if (pm->PMLW > 0) {
    object.print("%sclosepath\n", path);
    // The path went out as plain text, so its extent has to be noted separately.
    object.note_path({{{0, 0}, size}});
    object.stroke();
  }
  return object.finish();
}

Status pl_rec(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::numbers);
  if (!pm) return Status::failed;
  if (pm->PMRHSX.size() != 4) return fail(Message::syntax);
  // The four numbers are the x and y of a corner, then width and height, all in user coordinates.
  const Point user_corner{pm->PMRHSX[0], pm->PMRHSX[1]};
  const Point user_size{pm->PMRHSX[2], pm->PMRHSX[3]};
  const Point corner = to_plot(user_corner);
  const Point opposite = to_plot(user_corner + user_size);
  // Angles of a full turn or more, in either direction, count as no rotation.
  const bool turned = pm->PMR != 0 && pm->PMR > -full_turn && pm->PMR < full_turn;
  upd_bbox(corner);
  if (!turned) upd_bbox(opposite);  // a turned rectangle counts the ink of its lines and fill alone
  // A rectangle without width or height is not an error: it draws nothing, but its points have
  // already extended the bounding box.
  if (std::abs(user_size.x) < EPSI || std::abs(user_size.y) < EPSI) return Status::ok;

  const Point size = opposite - corner;
  const Point outline[] = {{0, 0}, {size.x, 0}, size, {0, size.y}, {0, 0}};
  PlotObject object(command.text());
  object.gsave();
  set_line_style(object, *pm);
  object.translate(corner);
  // Rotating after the translation turns the rectangle about its corner; the other way round the
  // corner itself would swing about the origin. The outline is therefore given relative to the
  // corner.
  if (turned) object.rotate(pm->PMR);
  if (const auto gray = fill_gray(*pm)) {
    object.gsave();
    object.print("%4.2f setgray\n", *gray);
    object.polyline(outline);
    object.fill();
    object.grestore();
  }
  if (pm->PMLW > 0) {
    object.polyline(outline);
    object.close_path();
    object.stroke();
  }
  return object.finish();
}

Status pl_ploto(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::numbers);
  if (!pm) return Status::failed;
  const Array<double>& numbers = pm->PMRHSX;
  const bool has_angles = numbers.size() == 3;
  if (!pm->PMXYFlg || (numbers.size() != 1 && !has_angles)) return fail(Message::syntax);
  // The radius is measured in units of the x axis alone, so the figure stays a circle when the
  // axes have different units. A single number means a full circle from 0 to 360.
  const Arc arc{to_plot({pm->PMX, pm->PMY}), plot_coordinates().x.extent(numbers[0]),
                has_angles ? numbers[1] : 0, has_angles ? numbers[2] : full_turn};
  if (numbers[0] <= 0 || arc.from < 0 || arc.to <= arc.from || arc.to > full_turn)
    return fail(Message::syntax);

  PlotObject object(command.text());
  begin_figure(object, *pm);
  const auto gray = fill_gray(*pm);
  if (object.leaves_out(arc.as_ellipse(), gray.has_value())) return object.finish();
  object.move_to(arc.centre);
  // Leaves no current point behind, so that the arc is not joined to the centre by a line.
  object.stroke();
  object.arc(arc);
  if (gray) {
    if (arc.to - arc.from < full_turn) {
      // A partial arc is filled as a sector, so its two radii become part of the path and are
      // stroked as well. A full circle needs no such closing.
      object.line_to(arc.centre);
      object.close_path();
    }
    object.fill_and_keep(*gray);
  }
  object.stroke();
  make_room(arc.centre, {arc.radius, arc.radius}, *pm);
  return object.finish();
}

Status pl_plote(Command& command) {
  constexpr double flattest = 1e-6;  // PostScript cannot draw under a scale of 0
  const ParameterStore* pm = read_plot_command(command, Rhs::numbers);
  if (!pm) return Status::failed;
  const Array<double>& numbers = pm->PMRHSX;
  if (!pm->PMXYFlg || (numbers.size() != 2 && numbers.size() != 3)) return fail(Message::syntax);
  const double rotation = numbers.size() == 3 ? numbers[2] : 0;
  if (numbers[0] <= 0 || numbers[1] <= 0 || rotation < -full_turn || rotation >= full_turn) {
    return fail(Message::syntax);
  }
  const Point centre = to_plot({pm->PMX, pm->PMY});
  const Point radii{plot_coordinates().x.extent(numbers[0]), plot_coordinates().y.extent(numbers[1])};
  const auto [cosine, sine] = unit_step(rotation);
  // The half axes are given as rotated vectors: at 90 degrees the first points straight up with
  // length radii.x and the second to the left with length radii.y.
  const EllipticArc ellipse{centre, radii.x * Point{cosine, sine}, radii.y * Point{-sine, cosine}, 0,
                            full_turn};

  PlotObject object(command.text());
  begin_figure(object, *pm);
  const auto gray = fill_gray(*pm);
  if (object.leaves_out(ellipse, gray.has_value())) return object.finish();
  // An ellipse within the drawable range is written as a scaled circle; a larger one is added to
  // the path piece by piece in plot coordinates.
  if (is_drawable(ellipse.reach())) {
    object.translate(centre);
    object.print("%5.2f rotate\n", rotation);
    object.print("matrix currentmatrix\n");  // the scale is to shape the path, but not the pen
    if (radii.x != 0) {
      // The circle has the radius radii.x and is stretched along its second axis: radii of 40 and
      // 20 give a ratio of 0.5. A radius of zero has no ratio, so the scale is then left out.
      const double ratio = std::clamp(std::abs(radii.y / radii.x), flattest, 1 / flattest);
      object.print(" 1.00 %s scale\n", exact_factor(ratio));
    }
    object.print("0 0 %5.2f 0 360 arc\nsetmatrix\n", drawable(radii.x));
  } else {
    object.add_elliptic_arc(ellipse);
  }
  if (gray) object.fill_and_keep(*gray);
  object.stroke();
  const InkBox reach = ellipse.reach();
  // The room needed is half the box around the rotated ellipse, which differs from its radii
  // unless it lies along the axes.
  make_room(centre, reach.high - centre, *pm);
  return object.finish();
}

Status pl_plotk(Command& command) {
  const ParameterStore* pm = read_plot_command(command, Rhs::numbers);
  if (!pm) return Status::failed;
  // Here sc= is the angle between the final arc and its chord. At 180 degrees the sine is zero and
  // no circle fits.
  if (std::abs(pm->PMSC) >= 180) return fail(Message::syntax);
  auto listed = listed_points(*pm);
  if (!listed) return Status::failed;
  const Array<Point> points = place_points(std::move(*listed), *pm);
  const Index count = std::ssize(points);
  const bool ends_in_arc = std::abs(pm->PMSC) > EPSI1 && count >= 2;

  PlotObject object(command.text());
  begin_figure(object, *pm);
  // The final arc replaces the last straight line: with four points, lines join the first three
  // and the arc leads from the third to the fourth.
  object.polyline(std::span(points).first(ends_in_arc ? count - 1 : count));
  if (ends_in_arc) draw_final_arc(object, points[count - 2], points[count - 1], *pm);
  // Draws whatever path is still open, such as the lines when there is no arc or when its two
  // points coincide.
  object.stroke();
  return object.finish();
}

}  // namespace zub
