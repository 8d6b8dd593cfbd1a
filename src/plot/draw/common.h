#pragma once

// What the drawing commands share: their beginning, their points and the meaning of their usual parameters.

#include <optional>
#include <span>

#include "command/command.h"
#include "plot/file/plot_object.h"

namespace zub {

/// Echoes the command; false, after a message, unless it is well formed and has a coordinate system to draw
/// in.
[[nodiscard]] bool check_pcmd(const Command& command, Echo echo);

/// `check_pcmd` and then `parm`.
[[nodiscard]] const ParameterStore* read_plot_command(Command& command, Rhs kind, Need need = Need::required,
                                                      Sel sel = Sel::ignored);

/// The points of a right-hand side x1,y1,x2,y2,..., of which there must be two or more.
std::optional<Array<Point>> listed_points(const ParameterStore& pm);

/// The selected cases of the two variables on the right-hand side. The data matrix must have two cases.
std::optional<Array<Point>> selected_points(const ParameterStore& pm);

/// The gray level of gs=, if it asks for a fill.
std::optional<double> fill_gray(const ParameterStore& pm);

/// Whether a= asks for an arrow head.
bool has_arrow(const ParameterStore& pm);

/// Sets the line type lt= and then the width lw=.
void set_line_style(PlotObject& object, const ParameterStore& pm);

/// Confines the drawing to the plot area, unless nc=1.
void clip_unless_refused(PlotObject& object, const ParameterStore& pm);

/// Turns user coordinates into the plot coordinates to be drawn. Points that are not numbers are dropped,
/// and with nc= the bounding box takes all others.
Array<Point> place_points(Array<Point> points, const ParameterStore& pm);

/// The same for points that are already plot coordinates.
Array<Point> take_plot_points(Array<Point> points, const ParameterStore& pm);

/// Draws the symbol s= in the size fs= at every point, if both are given.
void draw_symbols(PlotObject& object, std::span<const Point> points, const ParameterStore& pm);

/// Fills the path as continued through `closing`. The path stays as it was, to be stroked.
void fill_closed_by(PlotObject& object, std::span<const Point> closing, double gray);

/// Fills the area between the path, which runs from `first` to `last`, and the lower edge of the plot area.
void fill_below(PlotObject& object, Point first, Point last, double gray);

/// Adds a notched arrow head, 7 units long and 4 wide, whose tip is the current point, and fills it.
void fill_arrow_head(PlotObject& object, Point scale);

}  // namespace zub
