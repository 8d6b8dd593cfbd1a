/*
 * Runs a model command from its options to its reports, calling the command's own steps in
 * between. The options are settled first, since ffmin and the reports use them; then come start
 * values, constraints, the search and the output. An error in any of the stages that can fail ends
 * the run with nothing.
 */
#include "estimate/estimation.h"

#include "base/output.h"
#include "command/parameters.h"
#include "command/start_values.h"
#include "estimate/ffmin.h"
#include "estimate/reports.h"

namespace zub {
namespace {

std::optional<ParameterConstraints> constrain(const ParameterStore& pm, Array<double> start) {
  if (pm.constraints.empty()) return ParameterConstraints(std::move(start));
  newline();
  return con_proc(pm.constraints, std::move(start), Protocol(pm));
}

}  // namespace

std::optional<Estimates> run_estimation(const ParameterStore& pm, ModelFunction& model,
                                        EstimationOptions options, const ModelSteps& steps) {
  set_mlopt(options);
  ml_init(options, model.NParm());
  if (steps.after_options) steps.after_options(options);

  auto start = get_dsv(pm, model.NParm());
  if (!start) return std::nullopt;
  if (!start->DSVFlg && steps.default_start) steps.default_start(start->values);
  if (steps.print_start) steps.print_start(start->values);
  // Must come before constrain, which takes the start values over and may replace them.
  prot_init(pm, model, start->values);

  if (steps.before_constraints) steps.before_constraints();
  const auto constraints = constrain(pm, std::move(start->values));
  if (!constraints) return std::nullopt;
  // Has to wait for the constraints, which determine the number of free parameters.
  if (steps.check_free_parameters && failed(steps.check_free_parameters(constraints->NParm1()))) {
    return std::nullopt;
  }

  auto state = ffmin(pm, model, options, *constraints);
  if (!state) return std::nullopt;
  deliver_results(pm, *state);
  if (steps.print_table) {
    prn_mlres(options, *state);
    steps.print_table(*state);
    if (is_usable(state->LConv)) prn_ml1res(pm, options.kind, *state);
  }
  // Only the Estimates part is handed on; the counts and measures have served the reports.
  return Estimates(std::move(*state));
}

}  // namespace zub
