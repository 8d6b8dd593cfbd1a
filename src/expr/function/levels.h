#pragma once

// The order in which a function with levels is evaluated. The units of level k are runs of cases that agree
// in the variables of the levels 1 to k, and the parameter fnk is a sum within such a run.

#include "expr/context.h"
#include "expr/function/user_function.h"
#include "expr/operators/operands.h"

namespace zub {

/// What becomes of the new value of an intermediate parameter.
enum class ParameterUpdate { replace, add };

/// Computes the intermediate parameters for the level-1 unit that begins at `unit`, by calling
/// `evaluate(parameter, unit, update)`, and moves `unit` to its last case, where fn is due. There are `units`
/// cases in all. Without levels, each case is a unit.
template <class Evaluate>
EvalError get_filval(const UserFunction& function, const EvalContext& context, Index units, Index& unit,
                     Evaluate evaluate) {
  const Index levels = function.FNNLev();
  const auto agrees_with_next = [&](VariableId id) {
    return unit + 1 < units && variable_value(id, context, unit) == variable_value(id, context, unit + 1);
  };

  std::uint64_t open_sums = 0;  // a bit for each level; there are at most 50
  for (;; ++unit) {
    Index shared_levels = 0;
    while (shared_levels < levels && agrees_with_next(function.FNLVar[shared_levels])) ++shared_levels;

    for (Index j = 0; j < std::ssize(function.parameters); ++j) {
      const int level = function.parameters[j].FNPELev;
      const std::uint64_t sum = level > 0 ? std::uint64_t{1} << level : 0;
      const EvalError error =
          evaluate(j, unit, open_sums & sum ? ParameterUpdate::add : ParameterUpdate::replace);
      if (failed(error)) return error;
      if (level > 0 && level <= shared_levels) {  // the parameters behind an unfinished sum must wait
        open_sums |= sum;
        break;
      }
      open_sums &= ~sum;
    }
    if (shared_levels == 0) return EvalError::none;
  }
}

}  // namespace zub
