/*
 * Runs compiled code as a stack machine whose every level is a column with one lane per unit.
 * `run_code` and `run_items` walk the items and call back `push`, `apply`, `negate` and `choose`,
 * which keep `values_` and `derivatives_` in step by level. Inside a branch of a condition
 * `units_` shrinks to the units concerned, while `stride_` keeps the size of the full batch, so
 * the columns below stay where they are.
 */
#include "expr/machine/batch_machine.h"

#include <algorithm>

#include "expr/machine/run.h"
#include "expr/operators/operands.h"

namespace zub {

// The batch must hold at least one unit, as the first is read here. The stacks only grow, so later
// batches reuse their memory.
EvalError BatchMachine::evaluate(const ExprCode& code, UnitBatch units) {
  scope.code = &code;
  units_ = units;
  first_unit_ = units[0];
  stride_ = units.size();
  height_ = 0;
  most_pending_ = differentiates() ? std::min<Index>(MaxSTD(), max_pending_values) : max_pending_values;
  if (std::ssize(values_) < code.depth * stride_) values_.resize(code.depth * stride_);
  if (differentiates() && std::ssize(derivatives_) < code.depth) derivatives_.resize(code.depth);
  return run_code(code, *this);
}

EvalError BatchMachine::open_column() {
  if (height_ >= most_pending_) {
    return height_ >= max_pending_values ? EvalError::stack_full : EvalError::derivative_stack_full;
  }
  // The level may still hold the derivatives of an earlier value. The numbers in its column are
  // not cleared, so the caller has to fill every lane.
  if (differentiates()) derivatives_[height_].reset(units_.size());
  ++height_;
  return EvalError::none;
}

EvalError BatchMachine::push(const Item& operand) {
  if (const EvalError error = open_column(); failed(error)) return error;
  const std::span<double> values = column(height_ - 1);
  switch (operand.kind) {
    case ItemKind::argument:
      std::ranges::fill(values, frame.FNArgVal[operand.index]);
      // The derivative of an argument with respect to itself is 1. Constants and data keep the
      // empty derivatives from `open_column`.
      if (differentiates()) std::fill_n(derivatives_[height_ - 1].gradient[operand.index], values.size(), 1);
      break;
    case ItemKind::parameter: read_parameter(frame.FNPVal[operand.index]); break;
    case ItemKind::integration_variable:
      std::ranges::fill(values, NINTTVAR);
      if (differentiates()) derivatives_[height_ - 1].gradient.add(t_gradient_);
      break;
    case ItemKind::precomputed:
      // Indexed by the unit itself, unlike the parameters, which are stored by their lane in the
      // batch.
      for (Index i = 0; i < units_.size(); ++i) values[i] = frame.precomputed[operand.index][units_[i]];
      break;
    default: return read_operand(operand, units_, *scope.context, values);
  }
  return EvalError::none;
}

void BatchMachine::read_parameter(const DualLanes& parameter) {
  const std::span<double> values = column(height_ - 1);
  // In a batch that starts at unit 100, unit 103 is found in lane 3, also inside a branch where it
  // may have moved to lane 0.
  for (Index i = 0; i < units_.size(); ++i) values[i] = parameter.values[units_[i] - first_unit_];
  if (!differentiates()) return;

  auto& [gradient, hessian] = derivatives_[height_ - 1];
  // A branch for some of the units has fewer than `stride_`, so equality means the full batch,
  // whose lanes match those of the parameter.
  if (units_.size() == stride_) {
    gradient.add(parameter.derivatives.gradient);
    hessian.add(parameter.derivatives.hessian);
    return;
  }
  parameter_lanes_.resize(units_.size());
  for (Index i = 0; i < units_.size(); ++i) parameter_lanes_[i] = units_[i] - first_unit_;
  gradient.select(parameter.derivatives.gradient, parameter_lanes_);
  hessian.select(parameter.derivatives.hessian, parameter_lanes_);
}

EvalError BatchMachine::apply(const Item& operation) {
  const Operator& op = *operation.op;
  if (!op.value) return EvalError::wrong_operator_types;
  if (differentiates() && !op.is_differentiable()) return EvalError::no_derivative_rule;

  // The result replaces the first operand: with height 5 and two operands, base is 3 and the
  // height becomes 4. Without operands there is no column to replace, so one is opened.
  const Index base = height_ - operation.operands;
  if (operation.operands == 0) {
    if (const EvalError error = open_column(); failed(error)) return error;
  }
  height_ = base + 1;
  const OperatorCall call{operation, units_, scope, values_.data() + base * stride_, stride_};
  if (!differentiates()) return op.value(call);
  return chain_rule_.apply(call, std::span(derivatives_).subspan(base, operation.operands), frame.order);
}

void BatchMachine::negate() {
  for (double& value : column(height_ - 1)) value = -value;
  if (!differentiates()) return;
  derivatives_[height_ - 1].gradient.negate();
  derivatives_[height_ - 1].hessian.negate();
}

EvalError BatchMachine::choose(const Item&, Items then_branch, Items else_branch) {
  const std::span<const double> condition = column(height_ - 1);
  const Index refusals = std::ranges::count_if(condition, is_false);
  // When all units agree, the condition is popped and the branch leaves its result in the same
  // place, with no copying.
  if (refusals == 0 || refusals == units_.size()) {
    --height_;
    return run_items(refusals == 0 ? then_branch : else_branch, *this);
  }

  // The lanes of the then-branch, followed by those of the else-branch.
  Array<Index> lanes(units_.size());
  const Index consents = units_.size() - refusals;
  // With refusals in lanes 1 and 3 of four, `next` starts as {0, 2} and `lanes` becomes {0, 2, 1,
  // 3}.
  Index next[] = {0, consents};
  for (Index lane = 0; lane < units_.size(); ++lane) lanes[next[is_false(condition[lane])]++] = lane;

  // The branches add their derivatives to this level, so it must start empty.
  if (differentiates()) derivatives_[height_ - 1].reset(units_.size());
  ++most_pending_;  // the condition stays to collect the results, but does not count
  EvalError error = run_for_lanes(then_branch, std::span(lanes).first(consents));
  if (!failed(error)) error = run_for_lanes(else_branch, std::span(lanes).last(refusals));
  --most_pending_;
  return error;
}

EvalError BatchMachine::run_for_lanes(Items items, std::span<const Index> lanes) {
  Array<Index> picked(lanes.size());
  for (Index i = 0; i < std::ssize(lanes); ++i) picked[i] = units_[lanes[i]];
  const UnitBatch all = std::exchange(units_, UnitBatch(picked));
  const EvalError error = run_items(items, *this);
  // Put back before the error is looked at, so the full batch is restored either way, and `column`
  // below spans all its lanes again.
  units_ = all;
  if (failed(error)) return error;

  --height_;
  const std::span<double> results = column(height_ - 1);
  const std::span<const double> partial = column(height_);
  // The branch result is packed: for lanes {1, 3}, partial[0] goes to lane 1 and partial[1] to
  // lane 3.
  for (Index i = 0; i < std::ssize(lanes); ++i) results[lanes[i]] = partial[i];
  if (differentiates()) derivatives_[height_ - 1].add_at(lanes, derivatives_[height_]);
  return EvalError::none;
}

}  // namespace zub
