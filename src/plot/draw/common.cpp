/*
 * Takes a plot command from its check to the pieces of its drawing. check_pcmd has to succeed
 * first; the parameter store then supplies the points and the style. Points are collected in user
 * coordinates, and place_points converts them and passes them on to take_plot_points. The fill
 * helpers continue the current path of the PlotObject, so the caller must have built that path
 * before.
 */
#include "plot/draw/common.h"

#include "store/cases.h"

namespace zub {

bool check_pcmd(const Command& command, Echo echo) { return command.check_cmd(echo) && !failed(check_ps()); }

const ParameterStore* read_plot_command(Command& command, Rhs kind, Need need, Sel sel) {
  return check_pcmd(command, Echo::short_form) ? command.parm(kind, need, sel) : nullptr;
}

std::optional<Array<Point>> listed_points(const ParameterStore& pm) {
  const Array<double>& numbers = pm.PMRHSX;
  if (numbers.size() < 4 || numbers.size() % 2 != 0) return fail(Message::need_even_points);
  Array<Point> points;
  for (Index i = 0; i < std::ssize(numbers); i += 2) points.push_back({numbers[i], numbers[i + 1]});
  return points;
}

std::optional<Array<Point>> selected_points(const ParameterStore& pm) {
  if (data_matrix.NOC < 2) return fail(Message::need_two_points);
  if (pm.PMVIdx.size() != 2) return fail(Message::syntax);
  const auto [x, y] = pm.selection.getd2(pm.PMVIdx[0], pm.PMVIdx[1], false);
  Array<Point> points(x.size());
  for (Index i = 0; i < std::ssize(x); ++i) points[i] = {x[i], y[i]};
  return points;
}

std::optional<double> fill_gray(const ParameterStore& pm) {
  if (!pm.PMGSFlg || !is_gray_level(pm.PMGS)) return std::nullopt;
  return pm.PMGS;
}

bool has_arrow(const ParameterStore& pm) { return pm.PMA1 > 0 && pm.PMA2 > 0; }

void set_line_style(PlotObject& object, const ParameterStore& pm) {
  object.ps_ltyp(pm.PMLT);
  object.ps_lwidth(pm.PMLW);
}

void clip_unless_refused(PlotObject& object, const ParameterStore& pm) {
  // With 0 the drawing is clipped and take_plot_points leaves the bounding box alone; with 1 it is
  // not clipped and the box grows; other values clip and let the box grow.
  if (pm.PMNC != 1) object.set_clip();
}

Array<Point> place_points(Array<Point> points, const ParameterStore& pm) {
  const PlotCoordinates& system = plot_coordinates();
  for (Point& point : points) point = system.to_plot(point);
  // Undefined points are dropped only after the conversion, so those that it makes undefined go
  // too.
  return take_plot_points(std::move(points), pm);
}

Array<Point> take_plot_points(Array<Point> points, const ParameterStore& pm) {
  std::erase_if(points, [](Point point) { return !is_number(point); });
  if (pm.PMNC != 0) {
    for (const Point point : points) upd_bbox(point);
  }
  return points;
}

void draw_symbols(PlotObject& object, std::span<const Point> points, const ParameterStore& pm) {
  if (!is_plot_symbol(pm.PMS) || pm.PMFS <= 0) return;
  object.begin_symbols(mm_to_points(pm.PMFS / 2));
  for (const Point point : points) object.ps_sym(pm.PMS, point);
}

// A PostScript fill uses up the path. The grestore brings back the path without the closing
// points, and the former line width with it.
void fill_closed_by(PlotObject& object, std::span<const Point> closing, double gray) {
  object.gsave();
  for (const Point point : closing) object.line_to(point);
  object.ps_lwidth(0);
  object.ps_fill(gray);
  object.grestore();
}

void fill_below(PlotObject& object, Point first, Point last, double gray) {
  fill_closed_by(object, {{{last.x, 0}, {first.x, 0}, first}}, gray);
}

// From the tip at (0, 0) the outline runs through (-7, 2), (-6, 0) and (-7, -2), so the head
// points along positive x and any rotation must be set before. The scale stays in force
// afterwards.
void fill_arrow_head(PlotObject& object, Point scale) {
  object.print("%5.2f %5.2f scale\n", drawable(scale.x), drawable(scale.y));
  object.print("-7 2 rl\n1 -2 rl\n-1 -2 rl\nclosepath\nfill\n");
}

}  // namespace zub
