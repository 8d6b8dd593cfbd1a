#pragma once

#include "command/parameters.h"
#include "expr/function/function_evaluator.h"

namespace zub {

enum class PlotArguments { one = 1, two = 2 };

/// Checks that the function on the right-hand side can be drawn and says how it is summed, if it is. The mark
/// of numerical integration is cleared.
std::optional<FunctionEvaluator> prepare_plotted_function(const ParameterStore& pm, PlotArguments arguments);

}  // namespace zub
