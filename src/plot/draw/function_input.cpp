/*
 * Turns the function of a plot command into an evaluator, after refusing a wrong number of
 * arguments and episode variables.
 */
#include "plot/draw/function_input.h"

#include "base/messages.h"
#include "numeric/integration/settings.h"
#include "store/cases.h"

namespace zub {

std::optional<FunctionEvaluator> prepare_plotted_function(const ParameterStore& pm, PlotArguments arguments) {
  const UserFunction& function = *pm.function;
  // The enumerators have the number of arguments as their value, so the cast gives the count
  // required.
  if (function.FNArgN() != static_cast<Index>(arguments)) {
    return fail("Error: there must be exactly %s.\n",
                arguments == PlotArguments::one ? "one function argument" : "two function arguments");
  }
  if (function.ntype3 > 0) return fail(Message::episode_variables_refused);
  if (function.FVFlg) printf1("Sum over %d data matrix cases.\n", data_matrix.NOC);
  // Cleared before evaluation starts, so that a mark found later comes from this function.
  set_integration_used(false);
  return FunctionEvaluator(function);
}

}  // namespace zub
