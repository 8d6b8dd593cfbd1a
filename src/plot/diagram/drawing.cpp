/*
 * Writes the PostScript for the edges and nodes of a diagram and tells the plot object what area
 * they cover. A pen is set after gsave and ends with the grestore that follows the stroke; in
 * between, helpers add arcs and lines to the current path. Edges follow a route found beforehand.
 * Nodes belong after them, since their fill hides the lines underneath.
 */
#include "plot/diagram/drawing.h"

#include "plot/draw/common.h"

namespace zub::diagram {
namespace {

/// Begins a path to be drawn with `pen`.
void plg_init(PlotObject& object, const Pen& pen) {
  object.gsave();
  object.ps_ltyp(pen.type);
  object.ps_lwidth(pen.width);
}

/// Draws the path.
void plg_fin(PlotObject& object) {
  object.stroke();
  object.grestore();
}

/// Adds an arc to the path.
void plg_arc(PlotObject& object, const Bend& arc) {
  const Point centre = drawable(arc.centre);
  object.print("%5.2f %5.2f %5.2f %d %d arc\n", centre.x, centre.y, drawable(arc.radius), arc.from, arc.to);
  const InkBox extent = InkBox::of_arc(centre, drawable(arc.radius), arc.from, arc.to);
  if (!extent.is_empty()) object.note_path({{extent.low, extent.high}});
}

/// Draws an arrow head of the length and width `size`.
void plg_arrow(PlotObject& object, Point tip, Point size, double angle) {
  object.gsave();
  // The move comes before the rotation, because the tip is given in unrotated coordinates.
  object.move_to(tip);
  if (angle != 0) object.print("%5.2f rotate\n", angle);
  fill_arrow_head(object, {size.x / 7, size.y / 4});
  plg_fin(object);
}

/// Draws a number of `size` mm on a white box.
void plg_lab(PlotObject& object, double value, double size, Point centre) {
  const std::string text = formatted("%g", value);
  const double unit = mm_to_points(size);
  // Allows one unit of width per character: 12.5 at 3 mm gets a box 12 mm wide and 6 mm high.
  const double width = static_cast<double>(text.size()) * unit;
  object.gsave();
  object.move_to(centre);
  object.print("%5.2f %5.2f rm\n", -width / 2, -unit);
  object.print("0 %5.2f rl\n%5.2f 0 rl\n0 %5.2f rl\n%5.2f 0 rl\n", 2 * unit, width, -2 * unit, -width);
  // The inner gsave confines the white to the box and keeps the current point at its lower left
  // corner, from which the text is placed.
  object.print("closepath\ngsave\n1 setgray\nfill\ngrestore\n");
  object.note_ink({centre - Point{width / 2, unit}, centre + Point{width / 2, unit}});
  object.print("gsave\n%5.2f %5.2f rm\n", width / 2, unit / 2);
  object.print("/fsiz %5.2f def FT (%s) center show\ngrestore\n", font_points(size), text);
  object.grestore();
}

void add_outline(PlotObject& object, const Node& node) {
  const double w = node.half_width;
  const double h = node.half_height;
  if (node.shape == Shape::circle) return plg_arc(object, {node.centre, h, 0, 360});
  object.move_to(node.centre);
  object.print("%5.2f %5.2f rm\n", -w, -h);
  if (node.shape == Shape::rounded_box) {
    // Draws the bottom edge, then the top edge from right to left, ending where the left cap
    // starts. The line that PostScript adds between the caps retraces the bottom edge, so the
    // outline closes.
    object.print("%5.2f 0 rl\n0 %5.2f rm\n%5.2f 0 rl\n", 2 * w, 2 * h, -2 * w);
    plg_arc(object, {node.centre - Point{w, 0}, h, 90, 270});
    plg_arc(object, {node.centre + Point{w, 0}, h, 270, 90});
  } else {
    object.print("0 %5.2f rl\n%5.2f 0 rl\n0 %5.2f rl\nclosepath\n", 2 * h, 2 * w, -2 * h);
  }
  object.note_path({{node.centre - Point{w, h}, node.centre + Point{w, h}}});
}

void draw_label(PlotObject& object, const Node& node) {
  const double size = node.label_size;
  if (size <= 0) return;
  if (node.label) {
    // A text takes precedence over the number. It is set half its size below the centre to look
    // centred in height.
    object.plot_str(node.centre - Point{0, mm_to_points(size) / 2}, *node.label, font_points(size),
                    TextAlignment::centre);
  } else if (node.number > 0) {
    object.ps_nlab(node.number, node.centre, size, LabelBox::none);
  }
}

}  // namespace

void draw_edge(PlotObject& object, const Edge& edge, const Route& route) {
  plg_init(object, edge.pen);
  for (const Bend& bend : route.bends) {
    plg_arc(object, bend);
    // PostScript would join the next arc to this one. Loops are stroked at once, too.
    if (&bend != &route.bends.back() || &edge.source == &edge.target) object.stroke();
  }
  for (const Leg& leg : route.legs) object.polyline({{leg.from, leg.to}});
  plg_fin(object);
  // The arrow head and label come after the edge's pen has been dropped, and the label last, so
  // that its white box covers the line.
  if (edge.arrow) plg_arrow(object, route.tip, *edge.arrow, route.angle);
  if (edge.label) plg_lab(object, *edge.label, edge.label_size, route.label);
}

void plg_nodes(PlotObject& object, std::span<const Node> nodes) {
  for (const Node& node : nodes) {
    plg_init(object, node.pen);
    add_outline(object, node);
    // The fill has to leave the path in place, as plg_fin still strokes it.
    object.fill_and_keep(node.gray);
    plg_fin(object);
    draw_label(object, node);
  }
}

}  // namespace zub::diagram
