/*
 * Evaluates an expression for the whole range of units at once, without derivatives, for operators
 * that work on a column rather than on single units. `scope_` must hold the range and the context
 * before `evaluate` is called; each level of the stack is then a column as long as the range.
 */
#include "expr/machine/column_machine.h"

#include <algorithm>

#include "base/output.h"
#include "expr/machine/run.h"
#include "expr/operators/operands.h"
#include "expr/operators/operator.h"

namespace zub {

bool needs_columns(const ExprCode& code) {
  return std::ranges::any_of(code.items, [](const Item& item) {
    return item.kind == ItemKind::operation && item.op->is_type2() && !item.op->value;
  });
}

EvalError ColumnMachine::evaluate(const ExprCode& code) {
  if (code.reads_itself) return EvalError::wrong_operator_types;  // its column is not filled yet
  scope_.code = &code;
  units_ = {scope_.range.first, scope_.range.last - scope_.range.first};
  height_ = 0;
  try {
    // Deeper code gets no more than `max_columns`; `push` and `apply` stop with stack_full before
    // they go beyond.
    columns_.resize(std::min(code.depth, max_columns) * units_.size());
  } catch (const std::bad_alloc&) {
    printf1("Error: insufficient memory in v_eval2().\n");
    return EvalError::insufficient_memory;
  }
  try {
    return run_code(code, *this);
  } catch (const std::bad_alloc&) {
    return EvalError::insufficient_memory;
  }
}

EvalError ColumnMachine::push(const Item& operand) {
  if (operand.kind == ItemKind::record_column) return EvalError::record_in_column_mode;
  if (height_ == max_columns) return EvalError::stack_full;
  return read_operand(operand, units_, *scope_.context, column(height_++));
}

EvalError ColumnMachine::apply(const Item& operation) {
  const Index base = height_ - operation.operands;
  // Can only hold for an operation without operands, which needs a new column.
  if (base == max_columns) return EvalError::stack_full;
  height_ = base + 1;
  const ValueRule rule = operation.op->column ? operation.op->column : operation.op->value;
  return rule({operation, units_, scope_, column(base).data(), units_.size()});
}

EvalError ColumnMachine::choose(const Item& operation, Items then_branch, Items else_branch) {
  // Both branches run for all units, and the operation then picks from the finished columns. An
  // error in a branch ends the evaluation even if no unit would choose it.
  for (const Items branch : {then_branch, else_branch}) {
    if (const EvalError error = run_items(branch, *this); failed(error)) return error;
  }
  return apply(operation);
}

void ColumnMachine::negate() {
  for (double& value : column(height_ - 1)) value = -value;
}

}  // namespace zub
