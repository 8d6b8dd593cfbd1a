/*
 * Writes drawing primitives as PostScript while keeping a parallel record, `graphics_`, of the
 * graphics state that this PostScript sets up. Path steps end in `write_path_point` or `arc`,
 * which extend the path's extent and corners; `stroke` and the fills turn these into ink, which
 * `add_ink` carries through rotation and origin to the file's bounding box. `gsave` and `grestore`
 * push and pop the record along with the real state. A change of width, clip or origin written by
 * other means would not reach the record, and the box would not follow it.
 */
#include "plot/file/plot_object.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "plot/file/format.h"

namespace zub {
namespace {

double LWCSMax = 0;  ///< the widest axis line of the run, in mm

constexpr double arc_tolerance = 0.005;  ///< points: half the step of the coordinates in the file

/// How each symbol is drawn: up to three steps, each written behind the coordinates of the centre.
constexpr std::array<std::array<std::string_view, 3>, 17> symbol_steps = {{
    {" circle invers ", " m cross\n"},
    {" circle invers ", " m xsym\n"},
    {" circle invers ", " m cross xsym\n"},
    {" circle invers ", " circle stroke\n"},
    {" circle fill\n"},
    {" circle invers ", " circle stroke ", " m cross\n"},
    {" circle invers ", " circle stroke ", " m xsym\n"},
    {" m square stroke grestore\n"},
    {" m square fill grestore\n"},
    {" m trian1 stroke grestore\n"},
    {" m trian1 fill grestore\n"},
    {" m trian2 stroke grestore\n"},
    {" m trian2 fill grestore\n"},
    {" m square stroke grestore cross\n"},
    {" m rhomb stroke grestore\n"},
    {" m rhomb fill grestore\n"},
    {" m rhomb stroke grestore cross\n"},
}};

/// The corners of the outlines that symbols stroke, in half sizes from their centre, as the prolog draws
/// them.
std::span<const Point> stroked_outline(int number) {
  static constexpr Point square[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  static constexpr Point apex_up[] = {{-1, -1}, {1, -1}, {0, 1}};
  static constexpr Point apex_down[] = {{-1, 1}, {0, -1}, {1, 1}};
  static constexpr Point diamond[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  switch (number) {
    case 8:
    case 14: return square;
    case 10: return apex_up;
    case 12: return apex_down;
    case 15:
    case 17: return diamond;
    // The circles have no corners, and 9, 11, 13 and 16 are filled rather than stroked.
    default: return {};
  }
}

/// How far the mitres of a symbol's outline reach.
InkBox outline_mitres(int number, Point centre, double half_size, double half_width) {
  PathCorners corners;
  for (const Point corner : stroked_outline(number)) corners.line(centre + half_size * corner);
  corners.close();
  return corners.mitres(half_width);
}

}  // namespace

void note_axis_width(double mm) { LWCSMax = std::max(LWCSMax, mm); }

PlotObject::~PlotObject() {
  while (open_gsaves_ > 0) grestore();
  // With each gsave closed, this is the width at the outermost level; a width set inside a gsave
  // was undone with it. The next object starts from this value.
  leave_line_width(graphics_.line_width);
}

Status PlotObject::finish() {
  while (open_gsaves_ > 0) grestore();
  leave_line_width(graphics_.line_width);
  return flush_plot_file();
}

void PlotObject::gsave() {
  out_.write("gsave\n");
  ++open_gsaves_;
  saved_graphics_.push_back(graphics_);
}

void PlotObject::grestore() {
  out_.write("grestore\n");
  --open_gsaves_;
  // The restored dash pattern is not tracked, so `begin_symbols` has to set solid lines again.
  known_solid_ = false;
  if (!saved_graphics_.empty()) {
    graphics_ = saved_graphics_.back();
    saved_graphics_.pop_back();
  }
}

void PlotObject::add_ink(const InkBox& ink) {
  // The turn comes before the move because the rotation is around `origin`. Clipped ink is inside
  // the plot area, whose corners `ps_inis` has already put in the box.
  if (!graphics_.clipped) upd_ink(ink.turned(graphics_.rotation).moved(graphics_.origin));
}

void PlotObject::note_path(std::span<const Point> points) {
  for (const Point point : points) graphics_.path.include(drawable(point));
}

void PlotObject::forget_path() {
  graphics_.path = {};
  graphics_.corners.clear();
  graphics_.has_current_point = false;
}

void PlotObject::fill() {
  out_.write("fill\n");
  add_ink(graphics_.path);
  forget_path();
}

void PlotObject::newpath() {
  out_.write("newpath\n");
  forget_path();
}

void PlotObject::close_path() {
  const std::optional<Point> start = graphics_.subpath_start;
  const std::optional<Point> end = graphics_.path_end;
  // `closepath` draws straight between the points as written. If either end was pulled to the edge
  // of the square, that line would take another course than the real one, so the way back is first
  // written piece by piece.
  if (start && end && (!is_drawable(*start) || !is_drawable(*end))) add_drawable_part(*end, *start);
  out_.write("closepath\n");
  graphics_.corners.close();
  graphics_.path_end = start;
}

void PlotObject::stroke() {
  out_.write("stroke\n");
  const double half_width = graphics_.line_width / 2;
  InkBox ink = graphics_.path.moved({0, 0}, half_width);
  ink.include(graphics_.corners.mitres(half_width));
  add_ink(ink);
  forget_path();
}

void PlotObject::ps_ltyp(int type) {
  print("%s 0 setdash\n", dash_array(type));
  known_solid_ = dash_array(type) == dash_array(solid_line);
}

void PlotObject::ps_lwidth(double mm) {
  print("%4.2f setlinewidth\n", mm_to_points(mm));
  graphics_.line_width = mm_to_points(mm);
}

void PlotObject::set_clip() {
  // The clip starts inside the axes by the widest axis line noted so far: 1 mm moves its left and
  // bottom edges in by about 2.83 points. Call this within a gsave, as only `grestore` lifts the
  // clip.
  const double inset = mm_to_points(LWCSMax);
  const Point corner = plot_coordinates().corner();
  polyline({{{inset, inset}, {inset, corner.y}, corner, {corner.x, inset}}});
  out_.write("closepath\nclip\nnewpath\n");
  graphics_.clipped = true;
  forget_path();
}

std::string_view PlotObject::text_of(Point point) {
  const Conversion coordinate{.letter = 'f', .width = coordinate_width_, .precision = 2};
  pair_.clear();
  append_real(pair_, coordinate, drawable(point.x));
  pair_ += ' ';
  append_real(pair_, coordinate, drawable(point.y));
  return pair_;
}

void PlotObject::translate(Point origin) {
  if (!is_number(origin)) return;
  print("%s translate\n", text_of(origin));
  const Point shift = drawable(origin);
  // `origin` is kept in unturned plot coordinates, so the shift is turned first: after
  // `rotate(90)`, a shift of (10, 0) moves it by (0, 10). A box of a single point serves to turn
  // that point.
  graphics_.origin = graphics_.origin + InkBox{shift, shift}.turned(graphics_.rotation).low;
}

void PlotObject::rotate(int degrees) {
  print("%d rotate\n", degrees);
  graphics_.rotation += degrees;
}

void PlotObject::add_to_path(Point point, PathStep step) {
  // A move stays due until a usable point comes: if the point of a move is not a number, the next
  // line's point begins the subpath instead of joining the previous one.
  move_is_due_ = move_is_due_ || step == PathStep::move;
  if (!is_number(point)) return;
  if (move_is_due_ || !graphics_.path_end) {
    write_path_point(drawable(point), PathStep::move);
    graphics_.subpath_start = point;
  } else {
    add_drawable_part(*graphics_.path_end, point);
  }
  graphics_.path_end = point;
  move_is_due_ = false;
}

void PlotObject::add_drawable_part(Point from, Point to) {
  // A point beyond the drawable square stands on its edge, nearest to where it lies; a segment that
  // crosses the edge is cut there, so that what can be seen keeps its direction.
  const auto line_to_drawable = [this](Point point) {
    // A point far off that stands on the edge where the one before stood adds nothing.
    if (!is_drawable(point) && graphics_.has_current_point && drawable(point) == graphics_.last_written)
      return;
    write_path_point(drawable(point), PathStep::line);
  };
  const Point step = to - from;
  const auto part = drawable_part(from, to);
  // The fraction computed here minimises the distance to the origin. As plain arithmetic, from (0,
  // 4) to (4, 0) it is 16/32 = 0.5, the point (2, 2). Two equal points would give 0/0, which
  // `isfinite` filters out.
  if (!part) {
    // The segment passes the square: by its point nearest to the plot area, so that the way round stays
    // far off.
    const double nearest =
        std::clamp(-(from.x * step.x + from.y * step.y) / (step.x * step.x + step.y * step.y), 0.0, 1.0);
    if (std::isfinite(nearest)) line_to_drawable(from + nearest * step);
  } else {
    // If the segment starts inside, the path already stands at `from`, so the entry point is
    // written only when `enter` is above 0; likewise the exit point only when the segment ends
    // outside.
    if (part->enter > 0) line_to_drawable(part->first);
    if (part->leave < 1) line_to_drawable(part->last);
  }
  line_to_drawable(to);
}

void PlotObject::write_path_point(Point point, PathStep step) {
  out_.write(text_of(point));
  out_.write(step == PathStep::move ? " m\n" : " l\n");
  graphics_.path.include(point);
  graphics_.has_current_point = true;
  graphics_.last_written = point;
  if (step == PathStep::move) {
    graphics_.corners.move(point);
  } else {
    graphics_.corners.line(point);
  }
}

void PlotObject::arc(const Arc& arc) {
  if (!is_finite(arc.centre) || !std::isfinite(arc.radius)) return;
  const EllipticArc circle = arc.as_ellipse();
  if (!is_drawable(circle.reach())) return add_elliptic_arc(circle);
  if (!graphics_.has_current_point) graphics_.subpath_start = circle.at(arc.from);
  const Point centre = drawable(arc.centre);
  const double radius = drawable(arc.radius);
  print("%5.2f %5.2f %5.2f %5.2f %5.2f arc\n", centre.x, centre.y, radius, arc.from, arc.to);
  graphics_.path.include(InkBox::of_arc(centre, radius, arc.from, arc.to));
  constexpr double quarter = 90;
  // Counterclockwise motion runs 90 degrees ahead of the radius: an arc from 0 degrees leaves
  // upward, in direction (0, 1).
  graphics_.corners.curve(circle.at(arc.from), unit_step(arc.from + quarter), circle.at(arc.to),
                          unit_step(arc.to + quarter));
  graphics_.has_current_point = true;
  graphics_.path_end = circle.at(arc.to);
  graphics_.last_written = circle.at(arc.to);
}

void PlotObject::add_elliptic_arc(const EllipticArc& arc) {
  // `forget_path` clears `has_current_point` but keeps `path_end`, so without this the first
  // traced point after a stroke would not begin a subpath.
  move_is_due_ = move_is_due_ || !graphics_.has_current_point;
  for (const Point point : arc.trace(visible_region(), arc_tolerance)) line_to(point);
}

InkBox PlotObject::visible_region() const {
  // A turned plot area is no upright rectangle, so the whole square is used for it. Otherwise the
  // area is shifted back by the origin: with its corner at (300, 200) and the origin at (100, 50),
  // it spans (-100, -50) to (200, 150).
  if (!graphics_.clipped || graphics_.rotation != 0) return drawable_square();
  return InkBox{{0, 0}, plot_coordinates().corner()}.moved({-graphics_.origin.x, -graphics_.origin.y});
}

bool PlotObject::leaves_out(const EllipticArc& figure, bool filled) const {
  if (!is_finite(figure.centre) || !is_finite(figure.x_axis) || !is_finite(figure.y_axis)) return true;
  if (is_drawable(figure.reach()) || graphics_.rotation != 0) return false;
  const InkBox visible = visible_region();
  const double half_width = graphics_.line_width / 2;
  if (!figure.reach().moved({0, 0}, half_width).meets(visible)) return true;
  return !filled && figure.encloses(visible, half_width);
}

void PlotObject::polyline(std::span<const Point> points) {
  // Setting the flag instead of writing a move lets the first point that is a number begin the
  // subpath, whatever stood before it.
  move_is_due_ = true;
  for (const Point point : points) line_to(point);
}

void PlotObject::user_polyline(std::span<const Point> points) {
  move_is_due_ = true;
  for (const Point point : points) ps_2dplot(point, PathStep::line);
}

void PlotObject::ps_fill(double gray) {
  if (!is_gray_level(gray)) return;
  print(" %4.2f setgray fill ", gray);
  add_ink(graphics_.path);
  forget_path();
}

void PlotObject::fill_and_keep(double gray) {
  // The gsave keeps the path and its record, which `ps_fill` uses up; `grestore` brings back both,
  // along with the former gray.
  gsave();
  ps_fill(gray);
  grestore();
}

void PlotObject::begin_symbols(double half_size) {
  if (!known_solid_) ps_ltyp(solid_line);
  symbol_size_ = drawable(half_size);
  print("/ssiz %4.2f def\n", symbol_size_);
}

void PlotObject::ps_sym(int number, Point centre) {
  // A symbol is small beside the drawable square: one whose centre lies beyond it is far off the page.
  if (!is_plot_symbol(number) || !is_drawable(centre)) return;
  // This view points into `pair_`, so nothing before the end of the loop may call `text_of` again.
  const std::string_view position = text_of(centre);
  print("%%#symbol: %d %s %5.2f\n", number, position, symbol_size_);
  const double half_width = graphics_.line_width / 2;
  InkBox ink = InkBox::around(drawable(centre), symbol_size_ + half_width);
  ink.include(outline_mitres(number, drawable(centre), symbol_size_, half_width));
  add_ink(ink);
  // Numbers start at 1 and the table at 0. Each step takes the centre from the stack, so it is
  // written anew for each: symbol 6 whitens a disc, strokes its edge and draws a cross.
  for (const std::string_view step : symbol_steps[number - 1]) {
    if (step.empty()) break;
    out_.write(position);
    out_.write(step);
  }
}

void PlotObject::plot_str(Point position, std::string_view text, double size, TextAlignment alignment,
                          int rotation) {
  if (!is_number(position)) return;
  const std::string line = on_one_line(text);
  size = drawable(size);
  print("%%#text: %s %5.2f %d %d %s\n", text_of(position), size, static_cast<int>(alignment), rotation, line);
  gsave();
  translate(position);
  out_.write("0 0 m\n");
  if (rotation != 0) print("%d rotate\n", rotation);
  write_text(out_, line, size, alignment);
  grestore();
  // The translation inside the gsave is undone by now, so the turn and the position are applied to
  // the ink itself.
  add_ink(text_ink(line, size, alignment).turned(rotation).moved(drawable(position)));
}

void PlotObject::ps_nlab(int number, Point centre, double size, LabelBox box) {
  // The proportions of the digits, in units of the size.
  constexpr double half_digit_height = 0.9 / 1.9;
  // One digit gives 0.6/1.9, about 0.32 of the size; two give 1.3/1.9, about 0.68; three give
  // 2/1.9, about 1.05.
  const double half_text_width = (0.6 + 0.7 * ((number > 9) + (number > 99))) / 1.9;
  constexpr double box_margin = 1.6;

  const double unit = mm_to_points(size);
  if (box == LabelBox::white) {
    const auto [w, h] = box_margin * unit * Point{half_text_width, half_digit_height};
    gsave();
    ps_lwidth(0);
    polyline({{centre + Point{-w, -h}, centre + Point{-w, h}, centre + Point{w, h}, centre + Point{w, -h}}});
    ps_fill(1);
    grestore();
  }
  // Text stands on its baseline, so it starts half a digit below the centre: 0.9 mm for a size of
  // 1.9 mm.
  plot_str(centre - Point{0, half_digit_height * unit}, formatted("%d", number), font_points(size),
           TextAlignment::centre);
}

}  // namespace zub
