/*
 * Evaluates compiled code for one unit on a stack of intervals, each with slope intervals for the
 * arguments when derivatives are wanted. The walk of `run_items` calls back `push`, `apply`,
 * `choose` and `negate` in the order of the code. An operator works in place: the slot of its
 * first operand becomes its result. An empty gradient stands for zero, so constants cost no slope
 * work.
 */
#include "expr/machine/interval_machine.h"

#include <algorithm>

#include "expr/machine/run.h"
#include "expr/operators/operands.h"
#include "expr/operators/operator.h"

namespace zub {
namespace {

Interval slope_of(const DualInterval& x, Index argument) {
  return x.gradient.empty() ? Interval{} : x.gradient[argument];
}

/// Replaces `a` by `join(a, b)`, in the value and in every derivative.
template <class Join>
void join_into(DualInterval& a, const DualInterval& b, Join join) {
  // If only one side has a gradient, the other counts as zero slopes, so a constant can be joined
  // with a varying term.
  a.value = join(a.value, b.value);
  a.gradient.resize(std::max(a.gradient.size(), b.gradient.size()));
  for (Index k = 0; k < std::ssize(a.gradient); ++k) a.gradient[k] = join(a.gradient[k], slope_of(b, k));
}

}  // namespace

DualInterval& DualInterval::operator+=(const DualInterval& term) {
  join_into(*this, term, std::plus());
  return *this;
}

EvalError IntervalMachine::evaluate(const ExprCode& code, Index unit, const EvalContext& context) {
  context_ = &context;
  unit_ = unit;
  height_ = 0;
  // Sized before the run and never during it, so `push` need not grow the stack and spans into it
  // stay valid.
  if (std::ssize(stack_) < code.depth) stack_.resize(code.depth);
  return run_code(code, *this);
}

EvalError IntervalMachine::push(const Item& operand) {
  if (operand.kind == ItemKind::integration_variable) return EvalError::no_interval_rule;
  if (differentiates && 2 * (height_ + 1) > MaxSTD()) return EvalError::derivative_stack_full;
  // An interval counts as two values: with a limit of 996, the push that would make 498 intervals
  // fails, so 497 may be pending.
  if (2 * (height_ + 1) >= max_pending_values) return EvalError::stack_full;

  DualInterval& top = stack_[height_++];
  // The slot may still hold the gradient of an earlier value.
  top.gradient.clear();
  if (operand.kind == ItemKind::parameter) {
    top = FNPVal[operand.index];
  } else if (operand.kind == ItemKind::argument) {
    top.value = FNArgVal[operand.index];
    if (!differentiates) return EvalError::none;
    top.gradient.resize(FNArgVal.size());
    // The slope of an argument by itself is 1: of three arguments, number 1 gets the slopes 0, 1,
    // 0.
    top.gradient[operand.index] = Interval::point(1);
  } else {
    double value = 0;
    if (const EvalError error = read_operand(operand, {unit_, 1}, *context_, {&value, 1}); failed(error))
      return error;
    top.value = Interval::point(value);
  }
  return EvalError::none;
}

EvalError IntervalMachine::apply(const Item& operation) {
  const Operator& op = *operation.op;
  if (!op.interval.range) return EvalError::no_interval_rule;
  if (differentiates && !op.is_differentiable()) return EvalError::no_derivative_rule;

  const std::span<DualInterval> operands = std::span(stack_).first(height_).last(operation.operands);
  // The result stays in the first operand's slot: at height 5 a binary operator reads slots 3 and
  // 4 and leaves height 4.
  height_ -= operation.operands - 1;
  ranges_.clear();
  for (const DualInterval& operand : operands) ranges_.push_back(operand.value);
  if (std::ranges::any_of(operands, [](const DualInterval& x) { return !x.gradient.empty(); })) {
    // Must precede the write to `operands[0].value`, and needs `ranges_` filled with the values of
    // the operands.
    if (const EvalError error = differentiate(operation, operands); failed(error)) return error;
  }
  const auto [range, error] = op.interval.range(ranges_);
  operands[0].value = range;
  return error;
}

EvalError IntervalMachine::differentiate(const Item& operation, std::span<DualInterval> operands) {
  const SlopeRule rule = operation.op->interval.slope;
  if (!rule) return EvalError::no_interval_rule;
  Array<Interval>& gradient = operands[0].gradient;
  gradient.resize(FNArgVal.size());
  slopes_.resize(operands.size());
  for (Index k = 0; k < std::ssize(gradient); ++k) {
    // Slope k of the first operand is read here before `gradient[k]`, the same element, is
    // overwritten.
    for (Index j = 0; j < std::ssize(operands); ++j) slopes_[j] = slope_of(operands[j], k);
    // Nothing to store, as the first operand's own slope is among these zeros. The rule is not
    // asked, so it cannot fail for an argument that no operand depends on.
    if (std::ranges::all_of(slopes_, [](Interval slope) { return slope == Interval{}; })) continue;
    const auto [slope, error] = rule(ranges_, slopes_);
    if (failed(error)) return error;
    gradient[k] = slope;
  }
  return EvalError::none;
}

EvalError IntervalMachine::choose(const Item&, Items then_branch, Items else_branch) {
  const Interval condition = stack_[--height_].value;
  // A condition that is certain runs one branch only, so an error in the other does not matter.
  if (condition == Interval::point(1)) return run_items(then_branch, *this);
  if (condition == Interval::point(0)) return run_items(else_branch, *this);

  for (const Items branch : {then_branch, else_branch}) {
    if (const EvalError error = run_items(branch, *this); failed(error)) return error;
  }
  --height_;
  // Both branches left a value: from height 4 they fill slots 4 and 5, and the join goes into slot
  // 4.
  join_into(stack_[height_ - 1], stack_[height_], ia_iv);
  return EvalError::none;
}

void IntervalMachine::negate() {
  DualInterval& top = stack_[height_ - 1];
  top.value = -top.value;
  for (Interval& slope : top.gradient) slope = -slope;
}

}  // namespace zub
