// plxa, plya, plxgrid and plygrid.

#include "plot/draw/axes.h"

#include <algorithm>
#include <cmath>

#include "base/conversion.h"
#include "plot/commands.h"
#include "plot/draw/common.h"
#include "plot/draw/ticks.h"

namespace zub {
namespace {

constexpr double minor_tick_share = 0.7;

/// An axis with its ends in user coordinates, and the distances that follow from its style.
struct Axis {
  AxisKind kind;
  Point from;
  Point to;
  AxisStyle style;

  bool is_x() const { return kind == AxisKind::x; }
  bool has_labels() const { return style.font_size > 0; }

  /// The plot position of a value on the axis.
  Point position(double value) const { return to_plot(is_x() ? Point{value, from.y} : Point{from.x, value}); }

  /// The signed length of a major tick, in points.
  double tick() const { return mm_to_points(style.inside ? style.tick_length : -style.tick_length); }

  /// The font size parameter in points: the unit of the labels' distances.
  double unit() const { return mm_to_points(style.font_size); }

  /// From the end of a tick to its label, in points.
  double label_offset() const {
    // A PostScript string is drawn upward from its baseline, so a label below an x axis must also
    // clear its own height. With a unit of 10 points the baseline lies 15 points below the end of
    // an outward tick, but 5 above that of an inward one. The sign agrees with that of tick(), so
    // the two can be added.
    if (is_x()) return (style.inside ? 0.5 : -1.5) * unit();
    return (style.inside ? 0.6 : -0.5) * unit();
  }
};

Axis axis_along_edge(AxisKind kind, const AxisStyle& style) {
  const PlotAxis& x = plot_coordinates().x;
  const PlotAxis& y = plot_coordinates().y;
  return {kind, {x.PA1, y.PA1}, kind == AxisKind::x ? Point{x.PA2, y.PA1} : Point{x.PA1, y.PA2}, style};
}

/// Shows the label at the end of the tick just drawn. `literal` is its text as a PostScript string.
void draw_label(PlotObject& object, const Axis& axis, double value, std::string_view literal) {
  // Writes a PostScript comment, which the interpreter skips, with the place, size, alignment and
  // value of the label. `shift` counts from the axis and so includes the tick, whereas the rm
  // moves below start from the current point, the end of the tick.
  const auto mark = [&](Point shift, TextAlignment alignment) {
    const Point at = drawable(axis.position(value) + shift);
    object.print("%%#text: %5.2f %5.2f %5.2f %d 0 %g\n", at.x, at.y, font_points(axis.style.font_size),
                 static_cast<int>(alignment), value);
  };
  const double offset = axis.label_offset();
  const Point beside{offset + axis.tick(), -0.3 * axis.unit()};
  if (axis.is_x()) {
    mark({0, offset + axis.tick()}, TextAlignment::centre);
    // The literal ends in a blank, so an operator can follow it directly, as in "(5) center".
    object.print("gsave\n0 %5.2f rm\n%scenter\n", offset, literal);
  } else if (axis.style.inside) {
    mark(beside, TextAlignment::left);
    object.print("gsave\n%5.2f %5.2f rm\n%s", offset, -0.4 * axis.unit(), literal);
  } else {
    mark(beside, TextAlignment::right);
    object.print("gsave\n%5.2f 0 rm\n%sadjust\n", offset, literal);
  }
  object.print("show\ngrestore\n");
}

/// Returns the number of characters in the longest label.
Index draw_ticks(PlotObject& object, const Axis& axis, std::span<const Tick> ticks) {
  const NumberFormat format = axis.style.format.with_style(NumberStyle::parenthesised);
  constexpr Index wrapping = 3;  // the parentheses and a blank
  Index longest = 1;
  for (const auto& [value, major] : ticks) {
    // A value without a defined plot position gets neither tick nor label.
    if (!is_number(axis.position(value))) continue;
    object.move_to(axis.position(value));
    // Minor ticks keep the sign of the major length and so lie on the same side: 10 points inward
    // give 7.
    const double length = major ? axis.tick() : minor_tick_share * axis.tick();
    if (axis.is_x()) {
      object.print("0 %5.2f rl\n", length);
    } else {
      object.print("%5.2f 0 rl\n", length);
    }
    if (major) object.print("%%#stroke\n");
    if (major && axis.has_labels()) {
      const std::string literal = format(value);
      draw_label(object, axis, value, literal);
      // For "(2.5) " that is 6 - 3 = 3 characters.
      longest = std::max(longest, std::ssize(literal) - wrapping);
    }
    // draw_label works between gsave and grestore, so the path of the tick is still there to be
    // stroked.
    object.stroke();
  }
  return longest;
}

/// Makes generous room in the bounding box for the ticks and for labels of so many characters.
void make_room(const Axis& axis, Index label_length) {
  const Point from = to_plot(axis.from);
  const Point to = to_plot(axis.to);
  const double unit = axis.unit();
  // Twice the distance from the axis to the label, negative for outward ticks. With a tick of 6
  // points and a unit of 10, an outward x axis gives 2 * (-6 - 15) = -42, and label_top then lies
  // 22 points below the axis.
  const double reach = 2 * (axis.tick() + axis.label_offset());
  if (axis.is_x()) {
    const double label_top = to.y + reach + 2 * unit;
    // Rounds the label length up to an even number of units on either side: 3 characters and 4
    // both give 4.
    const double overhang = static_cast<double>(2 * ((label_length + 1) / 2)) * unit;
    upd_bbox({from.x, from.y + reach});
    upd_bbox({from.x, label_top});
    if (!axis.has_labels()) return;
    upd_bbox({from.x - overhang, label_top});
    upd_bbox({to.x + overhang, label_top});
  } else {
    // Allows two units for a character. At font size 0 the unit is 0, so only the ticks count in
    // label_end.
    const double label_width = static_cast<double>(2 * label_length) * unit;
    const double label_end = reach + (axis.style.inside ? label_width : -label_width);
    upd_bbox({from.x + label_end, from.y});
    upd_bbox({to.x + label_end, from.y});
    if (!axis.has_labels()) return;
    upd_bbox({to.x + label_end, from.y - 2 * unit});
    upd_bbox({to.x + label_end, to.y + 2 * unit});
  }
}

// The checks come before the PlotObject is made, so an axis that is refused begins no object.
Status draw_axis(const Axis& axis, std::string_view title) {
  const AxisStyle& style = axis.style;
  const bool logarithmic = (axis.is_x() ? plot_coordinates().x : plot_coordinates().y).PSLog;
  const double start = axis.is_x() ? axis.from.x : axis.from.y;
  const double end = axis.is_x() ? axis.to.x : axis.to.y;
  // Its ticks are multiples of the start, so from 0 or below they would never reach the end.
  if (logarithmic && start <= 0) return fail("Error: a logarithmic axis must begin above 0.\n");
  const TickRule rule{style.spacing, style.intervals, logarithmic};
  const auto ticks = axis_ticks(start, end, rule);
  if (!ticks) {
    const double count = tick_count(start, end, rule);
    if (!std::isfinite(count)) return fail("Error: too many ticks on the axis (at most %d).\n", max_ticks);
    return fail("Error: too many ticks on the axis: %.15g (at most %d).\n", count, max_ticks);
  }

  PlotObject object(title);
  object.print("%%#%c-axis\n", axis.is_x() ? 'x' : 'y');
  if (axis.has_labels()) {
    object.print("/fsiz %5.2f def FT\n", font_points(style.font_size));
    if (!axis.is_x()) object.print("/lpt %5.2f def\n/xmin 0 def\n", font_points(style.font_size));
  }
  object.ps_ltyp(style.line_type);
  object.ps_lwidth(style.line_width);
  note_axis_width(style.line_width);
  // The line type and width set above hold for the ticks too, since draw_ticks sets neither.
  object.polyline({{to_plot(axis.from), to_plot(axis.to)}});
  object.stroke();
  // The ticks are drawn first, as the argument, because the room depends on the longest label.
  if (!ticks->empty()) make_room(axis, draw_ticks(object, axis, *ticks));
  return object.finish();
}

// Without numbers the axis lies along the edge of the plot area; four numbers give its two ends in
// user coordinates. So 0, 2, 10, 2 puts an x axis at height 2, from 0 to 10. Any other count is a
// syntax error.
Status axis_command(Command& command, AxisKind kind) {
  const ParameterStore* pm = read_plot_command(command, Rhs::numbers, Need::optional);
  if (!pm) return Status::failed;
  AxisStyle style = AxisStyle::with_labels_of(*pm);
  style.spacing = pm->PMSC;
  style.intervals = saturated_int(pm->PMIC);
  style.line_type = pm->PMLT;
  style.line_width = pm->PMLW;

  const Array<double>& ends = pm->PMRHSX;
  if (ends.empty()) return pl_axis(kind, style, command.text());
  if (ends.size() != 4) return fail(Message::syntax);
  return draw_axis({kind, {ends[0], ends[1]}, {ends[2], ends[3]}, style}, command.text());
}

/// Draws lines that run parallel to the axis `along`.
Status ps_grid(Command& command, AxisKind along) {
  constexpr int dotted = 3;
  constexpr double hairline = 0.05;
  const ParameterStore* pm = read_plot_command(command, Rhs::numbers, Need::optional);
  if (!pm) return Status::failed;
  if (pm->PMRHSX.empty()) return Status::ok;

  const PlotCoordinates& system = plot_coordinates();
  // Lines parallel to one axis are placed by values of the other, which supplies both the limits
  // and the positions.
  const PlotAxis& across = along == AxisKind::x ? system.y : system.x;
  const Point corner = system.corner();
  PlotObject object(command.text());
  // PMLT and PMLW count only when their flags are set.
  object.ps_ltyp(pm->PMLTFlg ? pm->PMLT : dotted);
  object.ps_lwidth(pm->PMLWFlg ? pm->PMLW : hairline);
  for (const double value : pm->PMRHSX) {
    // Both ends belong to the range: on an axis from 0 to 10, lines at 0 and 10 are drawn and one
    // at 12 is left out.
    if (value < across.PA1 || value > across.PA2) continue;
    const double at = across.position(value);
    object.move_to(along == AxisKind::x ? Point{0, at} : Point{at, 0});
    object.line_to(along == AxisKind::x ? Point{corner.x, at} : Point{at, corner.y});
    object.stroke();
  }
  return object.finish();
}

}  // namespace

AxisStyle AxisStyle::with_labels_of(const ParameterStore& pm) {
  // A length of 0 or less falls back to PTLen. Spacing, intervals and line style keep their
  // defaults here, so there are no major ticks until the caller sets the spacing.
  return {.tick_length = pm.PMTL > 0 ? pm.PMTL : PTLen,
          .inside = pm.PMDIR != 0,
          .font_size = pm.PMFS,
          .format = pm.PMFmt};
}

Status pl_axis(AxisKind kind, const AxisStyle& style, std::string_view title) {
  return draw_axis(axis_along_edge(kind, style), title);
}

Status plxa(Command& command) { return axis_command(command, AxisKind::x); }
Status plya(Command& command) { return axis_command(command, AxisKind::y); }
// The numbers 2 and 4 give plxgrid horizontal lines at y = 2 and y = 4, and plygrid vertical ones
// at x = 2 and x = 4.
Status plxgrid(Command& command) { return ps_grid(command, AxisKind::x); }
Status plygrid(Command& command) { return ps_grid(command, AxisKind::y); }

}  // namespace zub
