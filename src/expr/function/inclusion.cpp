/*
 * Bounds a function, its gradient or its constraint over a box by running the code on intervals.
 * Each call first puts the box and fresh parameters into the machine; get_filval then fills the
 * parameters through a callback, and the target code runs last, so that its result is the one the
 * machine holds. A sum adds one such result for each level-1 unit.
 */
#include "expr/function/inclusion.h"

#include "expr/function/levels.h"
#include "expr/machine/interval_machine.h"
#include "store/cases.h"

namespace zub {

class InclusionEvaluator::State {
 public:
  explicit State(const UserFunction& function) : function_(function) {}

  Inclusion sum(std::span<const Interval> box, DerivativeOrder order) {
    // An order of second is treated like first.
    begin(box, order != DerivativeOrder::none);
    DualInterval total = {.gradient = Array<Interval>(machine_.differentiates ? box.size() : 0)};
    const Index units = function_.FVFlg ? data_matrix.NOC : 1;
    for (Index unit = 0; unit < units; ++unit) {
      // Moves unit to the end of its run, from where the loop's increment steps to the next run.
      // With no cases the loop does not start, and the sum returns without an error.
      if (const EvalError error = evaluate(function_.fn, units, unit); failed(error)) return {error};
      total += machine_.result();
    }
    return {.value = total.value, .gradient = std::move(total.gradient)};
  }

  Inclusion constraint(std::span<const Interval> box) {
    if (function_.FVFlg && data_matrix.NOC == 0) return {EvalError::no_cases};
    begin(box, false);
    Index unit = 0;
    // With units at 1, get_filval finds no next case, so parameters are taken at case 0 alone and
    // not summed.
    if (const EvalError error = evaluate(*function_.con, 1, unit); failed(error)) return {error};
    return {.value = machine_.result().value};
  }

 private:
  void begin(std::span<const Interval> box, bool differentiates) {
    machine_.FNArgVal = box;
    machine_.differentiates = differentiates;
    machine_.FNPVal.assign(function_.parameters.size(), {});
  }

  /// Evaluates the parameters for the term of the sum that begins at `unit`, and `code` at its last unit.
  EvalError evaluate(const ExprCode& code, Index units, Index& unit) {
    // This must finish before code is run, because it both fills the parameters and moves unit to
    // the case that code is evaluated at.
    const EvalError error = get_filval(
        function_, context_, units, unit,
        [&](Index j, Index at, ParameterUpdate update) { return evaluate_parameter(j, at, update); });
    return failed(error) ? error : machine_.evaluate(code, unit, context_);
  }

  EvalError evaluate_parameter(Index j, Index unit, ParameterUpdate update) {
    const EvalError error = machine_.evaluate(function_.parameters[j].code, unit, context_);
    if (failed(error)) return error;
    if (update == ParameterUpdate::replace) {
      // The first case of a run replaces, which drops the sum of the run before; further cases of
      // that run add.
      machine_.FNPVal[j] = machine_.result();
    } else {
      machine_.FNPVal[j] += machine_.result();
    }
    return EvalError::none;
  }

  const UserFunction& function_;
  EvalContext context_;
  IntervalMachine machine_;
};

InclusionEvaluator::InclusionEvaluator(const UserFunction& function)
    : state_(std::make_unique<State>(function)) {}
InclusionEvaluator::InclusionEvaluator(InclusionEvaluator&&) noexcept = default;
InclusionEvaluator& InclusionEvaluator::operator=(InclusionEvaluator&&) noexcept = default;
InclusionEvaluator::~InclusionEvaluator() = default;

Inclusion InclusionEvaluator::get_ifval(std::span<const Interval> box, DerivativeOrder order) {
  return state_->sum(box, order);
}

Inclusion InclusionEvaluator::get_icval(std::span<const Interval> box) { return state_->constraint(box); }

}  // namespace zub
