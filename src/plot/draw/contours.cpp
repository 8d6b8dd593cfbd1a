// plotc: the contour lines of a function of two arguments.

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/geometry/contour.h"
#include "plot/commands.h"
#include "plot/draw/common.h"
#include "plot/draw/function_input.h"

namespace zub {
namespace {

constexpr Index default_intervals = 10;
constexpr double largest_defined_value = 1e6;
constexpr double tolerance = 0.001;  // points

/// A regular grid over the plot area.
struct ContourGrid {
  Index x_intervals;
  Index y_intervals;

  /// The user coordinates of a position given in columns and rows.
  Point to_user(Point grid) const {
    const auto along = [](const PlotAxis& axis, double share) {
      return std::lerp(axis.PA1, axis.PA2, share);
    };
    return {along(plot_coordinates().x, grid.x / static_cast<double>(x_intervals)),
            along(plot_coordinates().y, grid.y / static_cast<double>(y_intervals))};
  }
};

/// One piece of a contour, in plot coordinates.
struct Piece {
  Index level;  ///< its position in the list of levels
  Array<Point> points;
  bool fillable = false;
  std::string corner;  ///< the line that leads to the corner of the frame which it cuts off, if any
  double area = 0;     ///< that a fill covers
};

float grid_value(double value) {
  using Limits = std::numeric_limits<float>;
  if (value > largest_defined_value) return Limits::quiet_NaN();
  return static_cast<float>(std::max<double>(value, Limits::lowest()));
}

std::optional<Grid<float>> evaluate_grid(FunctionEvaluator& function, const ContourGrid& grid) {
  Grid<float> values(grid.y_intervals + 1, grid.x_intervals + 1);
  for (Index row = 0; row < values.rows(); ++row) {
    for (Index col = 0; col < values.cols(); ++col) {
      const Point at = grid.to_user({static_cast<double>(col), static_cast<double>(row)});
      const FunctionValue result = function.get_flval({{at.x, at.y}});
      if (result.error != EvalError::none) {
        printf1("Can't evaluate function.\n");
        prn_emsg2(result.error);
        return std::nullopt;
      }
      values(row, col) = grid_value(result.value);
    }
  }
  return values;
}

/// The area between a line and a point to which both of its ends are joined.
double enclosed_area(std::span<const Point> line, Point apex) {
  double twice = 0;
  for (Index i = 1; i < std::ssize(line); ++i) twice += cross(line[i - 1] - apex, line[i] - apex);
  return std::abs(twice) / 2;
}

/// A piece can be filled when it is closed, returns to the side of the frame from which it began, or cuts
/// off a corner.
void decide_fill(Piece& piece, bool closed) {
  const Point size = plot_coordinates().corner();
  const Point start = piece.points.front();
  const Point end = piece.points.back();
  const auto is = [](double a, double b) { return std::abs(a - b) <= tolerance; };
  const auto fill_from = [&](Point apex, std::string corner) {
    piece.fillable = true;
    piece.corner = std::move(corner);
    piece.area = enclosed_area(piece.points, apex);
  };

  const auto both_at_x = [&](double x) { return is(start.x, x) && is(end.x, x); };
  const auto both_at_y = [&](double y) { return is(start.y, y) && is(end.y, y); };
  if (closed || both_at_x(0) || both_at_x(size.x) || both_at_y(0) || both_at_y(size.y))
    return fill_from(start, "");

  const std::pair<Point, std::string> corners[] = {
      {{0, 0}, "0 0 l % aaa\n"},
      {{0, size.y}, formatted("0 %5.2f l %% bbb\n", size.y)},
      {{size.x, 0}, formatted("%5.2f 0 l %% ccc\n", size.x)},
      {size, formatted("%5.2f %5.2f l %% ddd\n", size.x, size.y)}};
  for (const auto& [corner, line] : corners) {
    if ((is(start.x, corner.x) && is(end.y, corner.y)) || (is(end.x, corner.x) && is(start.y, corner.y))) {
      return fill_from(corner, line);
    }
  }
}

/// The pieces of all levels. Those to be filled come first, the large before the small that they would cover.
Array<Piece> cont_plot(const Grid<float>& values, const ContourGrid& grid, std::span<const double> levels,
                       bool filled) {
  Array<Piece> pieces;
  for (Index level = 0; level < std::ssize(levels); ++level) {
    for (ContourPiece& traced : trace_contours(values, grid_value(levels[level]))) {
      Piece& piece = pieces.emplace_back(Piece{level, std::move(traced.points)});
      for (Point& point : piece.points) point = to_plot(grid.to_user(point));
      if (filled) decide_fill(piece, traced.closed);
    }
  }
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Piece& a, const Piece& b) { return a.area > b.area; });
  return pieces;
}

/// Draws one piece. The fills get darker from level to level.
void cont_draw(PlotObject& object, const Piece& piece, const ParameterStore& pm) {
  object.print("gsave %% level(%d) = %g\n", piece.level + 1, pm.PMTP[piece.level]);
  object.ps_lwidth(pm.PMLW);
  object.ps_ltyp(pm.PMLT);
  object.set_coordinate_width(4);
  object.polyline(piece.points);
  if (piece.fillable) {
    object.print("%s", piece.corner);
    object.ps_fill(pm.PMGS -
                   pm.PMGS * static_cast<double>(piece.level) / static_cast<double>(pm.PMTP.size()));
  }
  object.print("stroke\ngrestore\n");
}

}  // namespace

Status pl_plotc(Command& command) {
  if (!check_pcmd(command, Echo::word_only)) return Status::failed;
  printf1("Contour plot.\n");
  const ParameterStore* pm = command.parm(Rhs::function, Need::required);
  if (!pm) return Status::failed;
  if (pm->PMTP.empty()) return fail(Message::syntax);
  const ContourGrid grid = pm->PMNN1 > 0 && pm->PMNN2 > 0 ? ContourGrid{pm->PMNN1, pm->PMNN2}
                                                          : ContourGrid{default_intervals, default_intervals};
  auto function = prepare_plotted_function(*pm, PlotArguments::two);
  const auto values = function ? evaluate_grid(*function, grid) : std::nullopt;
  if (!values) return Status::failed;
  const Array<Piece> pieces = cont_plot(*values, grid, pm->PMTP, fill_gray(*pm).has_value());

  PlotObject object(command.text());
  for (const Piece& piece : pieces) cont_draw(object, piece, *pm);
  return object.finish();
}

}  // namespace zub
