#pragma once

// Helpers for whole-column operators. Many of them exist twice, over the whole range and within groups of
// consecutive cases; both forms are made from one function that transforms a stretch of values in place.

#include "expr/operators/rules.h"

namespace zub::rules {

using Stretch = std::span<double>;

/// Calls `visit` with the part of the result for each group. The last operand is the key: a group goes on
/// while it stays what it was at the group's start.
template <class Visit>
EvalError for_each_group(const OperatorCall& call, Visit visit) {
  const Stretch keys = call.operand(call.item.operands - 1);
  for (Index first = 0, last = 0; first < call.lanes(); first = last) {
    last = first + 1;
    while (last < call.lanes() && !is_true(keys[last] - keys[first])) ++last;
    visit(call.result().subspan(first, last - first));
  }
  return EvalError::none;
}

template <void (*transform)(Stretch)>
EvalError over_range(const OperatorCall& call) {
  transform(call.result());
  return EvalError::none;
}

template <void (*transform)(Stretch)>
EvalError within_groups(const OperatorCall& call) {
  return for_each_group(call, transform);
}

/// The transformation that gives every position the same statistic.
template <double (*statistic)(Stretch)>
void spread(Stretch x) {
  const double value = statistic(x);
  std::ranges::fill(x, value);
}

/// The row of a whole-column operator.
constexpr Operator whole(std::string_view name, int code, int arity, ValueRule column,
                         Syntax syntax = Syntax::call) {
  return {.name = name, .code = code, .arity = arity, .column = column, .syntax = syntax};
}

}  // namespace zub::rules
