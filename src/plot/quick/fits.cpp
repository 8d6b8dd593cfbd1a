// xconh and xreg: hulls and regression lines for the groups of the scatter plot.

#include <algorithm>

#include "numeric/geometry/convex_hull.h"
#include "numeric/l1_regression.h"
#include "numeric/linalg/lsei.h"
#include "numeric/smoothing/lowess.h"
#include "plot/commands.h"
#include "plot/quick/fitted_system.h"
#include "plot/quick/scatter_plot.h"

namespace zub {
namespace {

/// Fails with a message unless there is a scatter plot.
Status xcheck() {
  if (scatter_plot().empty()) return fail("Error: no current scatter plot.\n");
  return Status::ok;
}

// Gives null when a check fails, so callers only return. The scatter plot and the plot file are
// checked before the parameters are read.
const ParameterStore* read_scatter_command(Command& command, std::string_view title) {
  if (!command.check_cmd(Echo::short_form)) return nullptr;
  print_title(title);
  return failed(xcheck()) || failed(check_ps()) ? nullptr : command.parm(Rhs::integer, Need::optional);
}

/// Draws a line for one group after the other, each in the next line type unless lt= fixes it.
class GroupLines {
 public:
  // Keeps a view of the command text and a reference to the parameters, so both must outlive this
  // object.
  GroupLines(const Command& command, const ParameterStore& pm)
      : command_(command.text()), pm_(pm), line_type_(first_line_type(pm)) {}

  void draw(const ScatterGroup& group, std::span<const Point> line) {
    PlotObject object(group.title(command_));
    object.gsave();
    object.ps_lwidth(pm_.PMLW);
    object.ps_ltyp(line_type_);
    object.user_polyline(line);
    object.stroke();
    // The type moves on only when a line was drawn, so a group that is skipped does not use one
    // up.
    if (!pm_.PMLTFlg) line_type_ = next_line_type(line_type_);
  }

 private:
  std::string_view command_;
  const ParameterStore& pm_;
  int line_type_;
};

/// Draws the hull of a group; false when it has no points.
bool xconhp(const ScatterGroup& group, GroupLines& lines) {
  Array<Point> hull = convex(group.points);
  if (hull.empty()) return false;
  // Repeating the first corner at the end closes the polygon, since the polyline joins only
  // successive points.
  hull.push_back(hull.front());
  lines.draw(group, hull);
  return true;
}

/// Numbered as on the right-hand side of xreg.
enum class Method { lowess, least_squares = 2, least_deviations = 3 };

/// The finite points of a group.
struct Sample {
  Array<double> x;
  Array<double> y;
  DataExtent extent;

  explicit Sample(std::span<const Point> points) {
    for (const Point point : points) {
      if (!is_finite(point)) continue;
      x.push_back(point.x);
      y.push_back(point.y);
    }
    // The raw points can be passed because DataExtent leaves out the same non-finite ones.
    extent.include(points);
  }

  // Without two points that differ in x, no slope is determined. The size is tested first, as an
  // empty sample still has the inverted starting extent.
  bool can_be_fitted() const { return x.size() >= 2 && extent.min.x + EPSI1 <= extent.max.x; }
};

struct Fit {
  std::string report;
  Array<Point> line;  ///< empty when the fit has failed
};

Fit straight_fit(const Sample& sample, Index rank, std::span<const double> coefficients,
                 std::string_view measure, double residuals) {
  // The first coefficient is the intercept and the second the slope, so both callers must order
  // their design columns that way. The line runs only across the data: alpha=1 and beta=2 for x
  // from 0 to 3 give (0,1) and (3,7).
  const double alpha = coefficients[0];
  const double beta = coefficients[1];
  const double first = sample.extent.min.x;
  const double last = sample.extent.max.x;
  return {formatted("rank=%d  alpha=%g  beta=%g  %s of residuals=%g", rank, alpha, beta, measure, residuals),
          {{first, alpha + beta * first}, {last, alpha + beta * last}}};
}

Fit least_squares_fit(const Sample& sample) {
  // All entries start as 1, and column 0 stays so for the intercept. Column 1 takes x, and the
  // last column holds y as the right-hand side.
  LseiSystem system{Matrix(std::ssize(sample.x), 3, 1.0)};
  system.w.set_column(1, sample.x);
  system.w.set_column(2, sample.y);
  const LseiSolution solution = lsei(system);
  // A fit with only a report has no line, so xreg prints the text and draws nothing.
  if (solution.code != LseiCode::solved) return {"error."};
  return straight_fit(sample, solution.kranka, solution.x, "norm", solution.rnorml);
}

Fit least_deviations_fit(const Sample& sample) {
  Matrix design(std::ssize(sample.x), 2, 1.0);
  design.set_column(1, sample.x);
  const L1Fit fit = l1regf(design, sample.y);
  // Any other outcome counts as a usable fit. Here y is passed on its own and not as a column of
  // the matrix.
  if (fit.outcome == L1Outcome::stopped_by_rounding) return {"error."};
  return straight_fit(sample, fit.rank, fit.coefficients, "sum", fit.sad);
}

Fit lowess_fit(const Sample& sample, double span) {
  constexpr int robustness_steps = 2;
  // x and y are rearranged by the same order, so the pairs stay together and the curve runs from
  // left to right.
  const Order order = sortdp(sample.x);
  const Array<double> x = gather(sample.x, order);
  const Array<double> smoothed = lowess(x, gather(sample.y, order), span, robustness_steps, 0);
  Fit fit{formatted("sigma=%g", span)};
  // One point for each observation, so equal x values give several points at the same place on the
  // axis.
  for (Index i = 0; i < std::ssize(x); ++i) fit.line.push_back({x[i], smoothed[i]});
  return fit;
}

Fit fit_by(Method method, const Sample& sample, const ParameterStore& pm) {
  if (method == Method::least_squares) return least_squares_fit(sample);
  if (method == Method::least_deviations) return least_deviations_fit(sample);
  // The span must lie strictly between 0 and 1; anything else, including 1 itself, becomes 0.5.
  return lowess_fit(sample, pm.PMSIG > 0 && pm.PMSIG < 1 ? pm.PMSIG : 0.5);
}

std::string_view name_of(Method method) {
  if (method == Method::least_squares) return "Least squares regression";
  return method == Method::least_deviations ? "L1 norm regression" : "Lowess";
}

}  // namespace

Status xconh(Command& command) {
  const ParameterStore* pm = read_scatter_command(command, "XConh.");
  if (!pm) return Status::failed;
  printf1("Adding %d convex hull(s).\n", scatter_plot().size());
  GroupLines lines(command, *pm);
  for (const ScatterGroup& group : scatter_plot()) {
    // A group without a hull is reported, and the remaining groups are still drawn.
    if (!xconhp(group, lines)) printf1("Error in group %d\n", group.value);
  }
  return flush_plot_file();
}

Status xreg(Command& command) {
  const ParameterStore* pm = read_scatter_command(command, "XREG.");
  if (!pm) return Status::failed;
  const auto method = static_cast<Method>(pm->PMRHSI);
  printf1("%s.\n", name_of(method));
  GroupLines lines(command, *pm);
  for (const ScatterGroup& group : scatter_plot()) {
    const Sample sample(group.points);
    // Such groups are passed over without a line in the report.
    if (!sample.can_be_fitted()) continue;
    const Fit fit = fit_by(method, sample, *pm);
    printf1("Group %3d : %s\n", group.value, fit.report);
    if (!fit.line.empty()) lines.draw(group, fit.line);
  }
  return flush_plot_file();
}

}  // namespace zub
