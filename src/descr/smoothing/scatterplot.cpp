// scplot: scatterplots, plain, with sunflowers or with smoothed curves.

#include <numbers>

#include "base/conversion.h"
#include "descr/commands.h"
#include "descr/smoothing/scatter.h"
#include "numeric/pattern_counter.h"
#include "plot/file/plot_object.h"
#include "store/cases.h"

namespace zub {
namespace {

using namespace descr;

/// Numbered as in opt=.
enum class Kind { symbols = 1, sunflowers, lowess, midmeans };

/// A cell of the grid that holds points.
struct Sunflower {
  Point centre;
  Index count;
};

/// All that is drawn, in user coordinates. It is complete before the plot object is begun.
struct Picture {
  // Empty when the plot has sunflowers, or when the symbol or its size asks for none.
  Array<Point> symbols;
  Array<Sunflower> sunflowers;
  std::vector<Array<Point>> curves;
};

Array<Point> points_of(std::span<const double> x, std::span<const double> y) {
  Array<Point> points(x.size());
  for (Index i = 0; i < std::ssize(x); ++i) points[i] = {x[i], y[i]};
  return points;
}

/// The cells of a sunflower plot along one axis.
struct GridAxis {
  // At least one cell is made whatever was asked for, which keeps the division by the number of
  // cells defined.
  GridAxis(const PlotAxis& axis, int wanted)
      : start(axis.PA1), cells(std::max(wanted, 1)), width(axis.range() / cells) {}

  /// A value beyond an end belongs to the outermost cell.
  int cell_of(double value) const { return std::clamp(saturated_int((value - start) / width), 0, cells - 1); }
  // In the same grid cell 3 has its centre at 3.5 * 2.5 = 8.75.
  double centre_of(CategoryValue cell) const { return start + (static_cast<double>(cell) + 0.5) * width; }

  double start;
  // Must stay declared before width: members are initialised in the order of declaration, and the
  // initialiser of width divides by cells.
  int cells;
  double width;
};

/// Counts the points in the cells of the grid of nn=, row by row from the bottom.
Array<Sunflower> scplot2(const ParameterStore& pm, const Scatter& scatter) {
  const GridAxis across(plot_coordinates().x, pm.PMNN1);
  const GridAxis up(plot_coordinates().y, pm.PMNN2);
  printf1("Sunflower plot: nx=%d [%lg] ny=%d [%lg]\n", across.cells, across.width, up.cells, up.width);
  // Column 0 takes the vertical cell and column 1 the horizontal one. The centres below are read
  // back from the same columns, so both places must change together.
  Grid<CategoryValue> cells(std::ssize(scatter.x), 2);
  for (Index i = 0; i < cells.rows(); ++i) {
    cells(i, 0) = up.cell_of(scatter.y[i]);
    cells(i, 1) = across.cell_of(scatter.x[i]);
  }
  const CategoryTable filled = *cfreq(cells);
  Array<Sunflower> sunflowers;
  for (Index k = 0; k < filled.size(); ++k) {
    sunflowers.push_back(
        {{across.centre_of(filled.cats(k, 1)), up.centre_of(filled.cats(k, 0))}, filled.counts[k]});
  }
  return sunflowers;
}

// The fitted values stand at the x of the sorted points, so one array serves both the file and the
// line that is drawn. A negative distance is raised to 0.
Array<Point> lowess_line(const ParameterStore& pm, const Scatter& sorted) {
  const Array<double> smooth = lowess_curve(pm, sorted, std::max(0.0, pm.PMD));
  write_curves(pm, sorted, {smooth});
  return points_of(sorted.x, smooth);
}

/// The running midmeans and their two bands, smoothed over ns= neighbours.
std::vector<Array<Point>> midmean_lines(const ParameterStore& pm, const Scatter& sorted, int window) {
  printf1("Midmeans: r = %d\n", window);
  const RunningMidmeans midmeans = rmidmean(sorted.x, sorted.y, window);
  // The file gets the midmeans as they were computed. The smoothing over neighbours comes
  // afterwards and affects only the lines that are drawn.
  write_midmeans(pm, sorted, midmeans);
  const auto line = [&](const Array<double>& y) {
    return points_of(midmeans.x, nnsmooth(y, std::max(pm.PMNS, 1)));
  };
  return {line(midmeans.y), line(midmeans.lower), line(midmeans.upper)};
}

// Takes the points by value, so that sorting them in place leaves the caller's points alone. An
// empty result means that a message has been given already.
std::optional<Picture> compose(const ParameterStore& pm, Scatter scatter) {
  // A number that matches no enumerator passes through this conversion and is treated like plain
  // symbols, since none of the branches below applies.
  const Kind kind{pm.PMOPT};
  // Returns before the symbols are considered, so a sunflower plot never shows the single points
  // as well.
  if (kind == Kind::sunflowers) return Picture{.sunflowers = scplot2(pm, scatter)};
  Picture picture;
  if (kind == Kind::lowess) {
    sort_by_x(scatter);
    picture.curves.push_back(lowess_line(pm, scatter));
  } else if (kind == Kind::midmeans) {
    // The window depends only on the number of points, so it can be settled before the sort.
    const auto window = midmean_window(pm, scatter);
    if (!window) return std::nullopt;
    sort_by_x(scatter);
    picture.curves = midmean_lines(pm, scatter, *window);
  }
  if (is_plot_symbol(pm.PMS) && pm.PMFS > 0) picture.symbols = points_of(scatter.x, scatter.y);
  return picture;
}

/// Draws a dot for one point, and otherwise a petal for each.
void scplot2a(PlotObject& object, const Sunflower& sunflower, double petal_length) {
  using std::numbers::pi;
  constexpr int dot = 5;
  object.gsave();
  object.translate(to_plot(sunflower.centre));
  if (sunflower.count == 1) {
    object.ps_sym(dot, {0, 0});
  } else {
    for (Index i = 0; i < sunflower.count; ++i) {
      // The first petal points straight up and the others follow counterclockwise at equal angles:
      // four points give 90, 180, 270 and 360 degrees.
      const double angle = pi / 2 + 2 * pi * static_cast<double>(i) / static_cast<double>(sunflower.count);
      // Each petal runs from its tip to the origin, which the translation above has moved to the
      // centre of the cell.
      object.print("%6.2lf %6.2lf m\n0 0 l\nstroke\n", petal_length * std::cos(angle),
                   petal_length * std::sin(angle));
    }
  }
  object.grestore();
}

// The settings made here are not restored at the end. No curve inherits them, because compose puts
// no curves into a picture with sunflowers.
void draw_sunflowers(PlotObject& object, std::span<const Sunflower> sunflowers, const ParameterStore& pm) {
  object.begin_symbols(mm_to_points(pm.PMFS / 5));
  if (pm.PMLT != solid_line) object.ps_ltyp(pm.PMLT);  // petals are lines, not symbols
  for (const Sunflower& sunflower : sunflowers) scplot2a(object, sunflower, mm_to_points(pm.PMFSS / 2));
}

/// Draws a curve.
void scplot1(PlotObject& object, std::span<const Point> curve) {
  object.user_polyline(curve);
  object.stroke();
}

Status draw(const Picture& picture, const ParameterStore& pm, std::string_view title) {
  PlotObject object(title);
  object.gsave();
  if (pm.PMNC != 1) object.set_clip();
  object.ps_lwidth(pm.PMLW);
  object.ps_ltyp(pm.PMLT);
  if (!picture.symbols.empty()) {
    // The bracket of gsave and grestore keeps the settings of the symbols away from the curves,
    // which are drawn later and therefore lie on top.
    object.gsave();
    object.begin_symbols(mm_to_points(pm.PMFS / 2));
    for (const Point& point : picture.symbols) object.ps_sym(pm.PMS, to_plot(point));
    object.grestore();
  }
  if (!picture.sunflowers.empty()) draw_sunflowers(object, picture.sunflowers, pm);
  for (const Array<Point>& curve : picture.curves) scplot1(object, curve);
  return object.finish();
}

}  // namespace

Status scplot(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Scatterplot.");
  if (failed(check_ps())) return Status::failed;
  if (data_matrix.NOC < 2) return fail(Message::need_two_points);
  const ParameterStore* pm = command.parm(Rhs::variables, Need::required, Sel::applied);
  if (!pm) return Status::failed;
  if (pm->PMVIdx.size() != 2) return fail(Message::syntax);

  Scatter scatter = pm->selection.getd2(pm->PMVIdx[0], pm->PMVIdx[1], true);
  // The selection may leave fewer points than the data matrix has cases, hence a second test after
  // the one on NOC.
  if (scatter.x.size() < 2) return fail(Message::need_two_points);
  const auto picture = compose(*pm, std::move(scatter));
  return picture ? draw(*picture, *pm, command.text()) : Status::failed;
}

}  // namespace zub
