#pragma once

// The machine for expressions with whole-column operators: every pending value is a column over the whole
// range, and both branches of an if are computed.

#include <span>

#include "expr/errors.h"
#include "expr/operators/call.h"

namespace zub {

/// Whether the code holds a whole-column operator that cannot be evaluated case by case, as pre and suc can.
bool needs_columns(const ExprCode& code);

class ColumnMachine {
 public:
  explicit ColumnMachine(EvalScope& scope) : scope_(scope) {}

  /// Evaluates `code` over the range of the scope.
  EvalError evaluate(const ExprCode& code);

  /// The result of the last evaluation.
  std::span<const double> values() const { return std::span(columns_).first(units_.size()); }

  // For `run_items`.
  EvalError push(const Item& operand);
  EvalError apply(const Item& operation);
  EvalError choose(const Item& operation, Items then_branch, Items else_branch);
  EvalError integrate(const Item&, Items) { return EvalError::wrong_operator_types; }
  void negate();

 private:
  static constexpr int max_columns = 9;

  std::span<double> column(Index level) {
    return std::span(columns_).subspan(level * units_.size(), units_.size());
  }

  EvalScope& scope_;
  UnitBatch units_;
  Index height_ = 0;
  Array<double> columns_;  ///< kept from range to range
};

}  // namespace zub
