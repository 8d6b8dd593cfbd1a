// plotf, plotf1 and plotf2: the curve of a function or of one of its derivatives.

#include <cmath>

#include "base/conversion.h"
#include "numeric/integration/settings.h"
#include "plot/commands.h"
#include "plot/draw/common.h"
#include "plot/draw/function_input.h"

namespace zub {
namespace {

// Number of equal steps along the x axis when rx= is not given.
constexpr Index default_steps = 100;

/// The arguments of rx=, or else along the x axis. The last step may be a shorter one.
Array<double> curve_arguments(const ParameterStore& pm) {
  const PlotAxis& axis = plot_coordinates().x;
  const double first = pm.PMRXFlg ? pm.PMRXA : axis.PA1;
  const double last = pm.PMRXFlg ? pm.PMRXB : axis.PA2;
  const double step = pm.PMRXFlg ? pm.PMRXD : axis.range() / default_steps;
  // Rounding up adds the shorter last step: from 0 to 1 by 0.3 gives 4 steps and the arguments 0,
  // 0.3, 0.6, 0.9 and 1.
  const Index steps = pm.PMRXFlg ? saturated_int(std::ceil((last - first) / step)) : default_steps;

  // The array is filled with the last argument, and the loop leaves the final element alone, so
  // the curve ends exactly there. There are at least two arguments, even if the range is empty.
  Array<double> arguments(std::max<Index>(steps, 1) + 1, last);
  // Multiplying, instead of adding the step repeatedly, keeps rounding errors from piling up.
  for (Index k = 0; k < steps; ++k) arguments[k] = first + static_cast<double>(k) * step;
  return arguments;
}

// The first argument that cannot be evaluated ends the command, so a curve is drawn whole or not
// at all.
std::optional<Array<Point>> evaluate_curve(FunctionEvaluator& function, std::span<const double> arguments,
                                           DerivativeOrder order) {
  Array<Point> curve;
  for (const double x : arguments) {
    const FunctionValue result = function.get_flval({{x}}, order);
    if (result.error != EvalError::none) {
      printf1("Can't evaluate function or derivatives.\n");
      prn_emsg2(result.error);
      return std::nullopt;
    }
    // The function has one argument, so element 0 is the entire gradient and the entire Hessian.
    curve.push_back({x, order == DerivativeOrder::none    ? result.value
                        : order == DerivativeOrder::first ? result.gradient[0]
                                                          : result.hessian[0]});
  }
  return curve;
}

void draw_curve(PlotObject& object, std::span<const Point> points, const ParameterStore& pm) {
  object.gsave();
  set_line_style(object, pm);
  clip_unless_refused(object, pm);
  if (points.empty()) return;
  object.move_to(points.front());
  // The loop begins with the starting point again, so a single point still makes a segment, of
  // length zero.
  for (const Point point : points) object.line_to(point);
  if (const auto gray = fill_gray(pm)) fill_below(object, points.front(), points.back(), *gray);
  object.stroke();
}

}  // namespace

Status pl_plotf(Command& command) {
  // The digit is taken off the command word before the parameters are read.
  const DerivativeOrder order = command.extend_word("1")   ? DerivativeOrder::first
                                : command.extend_word("2") ? DerivativeOrder::second
                                                           : DerivativeOrder::none;
  const ParameterStore* pm = read_plot_command(command, Rhs::function);
  auto function = pm ? prepare_plotted_function(*pm, PlotArguments::one) : std::nullopt;
  // Each step runs only if the one before it succeeded, so a single test covers reading, checking
  // and evaluating.
  auto curve = function ? evaluate_curve(*function, curve_arguments(*pm), order) : std::nullopt;
  if (!curve) return Status::failed;

  PlotObject object(command.text());
  draw_curve(object, place_points(std::move(*curve), *pm), *pm);
  // Must follow the evaluation, since prepare_plotted_function cleared the mark of numerical
  // integration and evaluating may set it again.
  ni_info();
  return object.finish();
}

}  // namespace zub
