// xf: the curve of a function in one step.

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/conversion.h"
#include "numeric/integration/settings.h"
#include "plot/commands.h"
#include "plot/draw/common.h"
#include "plot/draw/function_input.h"
#include "plot/quick/fitted_system.h"

namespace zub {
namespace {

// There are `steps` intervals and so `steps` + 1 points, numbered from 0.
struct ArgumentGrid {
  double first;
  double last;
  double step;
  Index steps;

  /// `last` is reached only when the step divides the range.
  bool reaches_last = true;

  // Each x is computed from k, not by adding up the step, so rounding errors do not pile up, and a
  // range that is divided evenly ends exactly on `last`.
  double at(Index k) const {
    return k == steps && reaches_last ? last : first + static_cast<double>(k) * step;
  }
};

ArgumentGrid evenly(double first, double last) {
  constexpr Index steps = 200;
  return {first, last, (last - first) / steps, steps};
}

/// The three numbers of rx= have single precision, so a step that divides the range may seem not to.
ArgumentGrid given_range(double first, double step, double last) {
  // For 0 to 1 by 0.1 the step arrives as 0.1000000015, which makes the quotient 9.99999985. That
  // is within the tolerance of about 0.0000024, so it counts as 10 steps.
  const double quotient = (last - first) / step;
  const double tolerance =
      2 * std::numeric_limits<float>::epsilon() * (std::abs(first) + std::abs(last)) / step;
  const bool divides = std::round(quotient) >= 1 && std::abs(quotient - std::round(quotient)) <= tolerance;
  // A range that runs against the step has a negative quotient. The lower limit of 0 then leaves
  // the single point `first` instead of an array of negative size.
  return {first, last, step, std::max(saturated_int(divides ? std::round(quotient) : quotient), 0), divides};
}

ArgumentGrid argument_grid(const ParameterStore& pm) {
  // The coordinates in use win over rx=, so a curve added to a plot spans its x axis.
  if (has_plot_coordinates()) return evenly(plot_coordinates().x.PA1, plot_coordinates().x.PA2);
  return pm.PMRXFlg ? given_range(pm.PMRXA, pm.PMRXD, pm.PMRXB) : evenly(1, 10);
}

// One x that can't be evaluated gives up the whole curve.
std::optional<Array<Point>> evaluate_curve(FunctionEvaluator& function, const ArgumentGrid& grid) {
  Array<Point> curve(grid.steps + 1);
  for (Index k = 0; k <= grid.steps; ++k) {
    const double x = grid.at(k);
    const FunctionValue result = function.get_flval({{x}});
    if (result.error != EvalError::none) {
      printf1("Can't evaluate function for x=%g.\n", x);
      prn_emsg2(result.error);
      return std::nullopt;
    }
    curve[k] = {x, result.value};
  }
  return curve;
}

}  // namespace

Status xfunc(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("XF.");
  const ParameterStore* pm = command.parm(Rhs::function, Need::required);
  auto function = pm ? prepare_plotted_function(*pm, PlotArguments::one) : std::nullopt;
  if (!function) return Status::failed;
  const ArgumentGrid grid = argument_grid(*pm);
  const auto curve = evaluate_curve(*function, grid);
  if (!curve) return Status::failed;
  ni_info();

  DataExtent extent;
  extent.include(*curve);
  // The axis has to cover the range asked for, though the points stop short of `last` if the step
  // does not divide it.
  extent.min.x = grid.first;
  extent.max.x = grid.last;
  newline();
  extent.print();
  if (has_plot_coordinates()) {
    printf1("\nUsing current PostScript file: %s\n", plot_file().PSFName());
  } else if (failed(x_cpsf(extent, AxisFit::exact, *pm))) {
    return Status::failed;
  }

  PlotObject object(command.text());
  object.gsave();
  clip_unless_refused(object, *pm);
  object.ps_lwidth(pm->PMLW);
  object.ps_ltyp(first_line_type(*pm));
  object.user_polyline(*curve);
  object.stroke();
  return object.finish();
}

}  // namespace zub
