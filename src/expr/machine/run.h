#pragma once

// The walk over compiled code, which is the same in every mode of evaluation. A machine keeps the stack of
// pending values, of whatever type, and has these members:
//
//   EvalError push(const Item& operand);                         // without its sign
//   EvalError apply(const Item& operation);
//   EvalError choose(const Item& operation, Items a, Items b);   // if: the condition is on top
//   EvalError integrate(const Item& operation, Items integrand); // its other arguments are on top
//   void negate();

#include "expr/code.h"
#include "expr/errors.h"

namespace zub {

/// The most values that may be pending in the evaluation of a case; an interval counts twice.
inline constexpr Index max_pending_values = 996;

template <class Machine>
EvalError run_items(Items items, Machine& machine) {
  for (auto item = items.begin(); item != items.end(); ++item) {
    // Moves from a marker to the item that closes its stretch.
    const auto pass_stretch = [&item] {
      const auto first = item + 1;
      item += item->length;
      return Items(first, item);
    };

    EvalError error = EvalError::none;
    bool negated = item->negated;
    switch (item->kind) {
      case ItemKind::operation: error = machine.apply(*item); break;
      case ItemKind::then_branch: {
        const Items then_branch = pass_stretch();
        const Items else_branch = pass_stretch();
        error = machine.choose(*++item, then_branch, else_branch);
        negated = item->negated;
        break;
      }
      case ItemKind::integrand: {
        const Items integrand = pass_stretch();
        error = machine.integrate(*item, integrand);
        negated = item->negated;
        break;
      }
      case ItemKind::integral_start:
      case ItemKind::upper_bound: break;
      case ItemKind::measured:
      case ItemKind::precomputed:
        error = machine.push(*item);
        item += item->length - 1;
        break;
      default: error = machine.push(*item); break;
    }
    if (failed(error)) return error;
    if (negated) machine.negate();
  }
  return EvalError::none;
}

/// Runs a whole expression, which must leave one value.
template <class Machine>
EvalError run_code(const ExprCode& code, Machine& machine) {
  const EvalError error = run_items(code.items, machine);
  return failed(error) || code.terms == 1 ? error : EvalError::missing_operator;
}

}  // namespace zub
