#pragma once

// The machine that evaluates an expression for one unit in interval arithmetic, on request with intervals for
// the first derivatives.

#include <span>
#include <vector>

#include "expr/errors.h"
#include "expr/interval.h"
#include "expr/operators/call.h"

namespace zub {

/// An interval with those of its partial derivatives.
struct DualInterval {
  Interval value;
  Array<Interval> gradient;  ///< empty while it is known to be zero

  DualInterval& operator+=(const DualInterval& term);
};

class IntervalMachine {
 public:
  bool differentiates = false;
  std::span<const Interval> FNArgVal;  ///< the arguments of a user function
  std::vector<DualInterval> FNPVal;    ///< its intermediate parameters

  EvalError evaluate(const ExprCode& code, Index unit, const EvalContext& context);

  /// The result of the last evaluation.
  const DualInterval& result() const { return stack_[0]; }

  // For `run_items`.
  EvalError push(const Item& operand);
  EvalError apply(const Item& operation);
  EvalError choose(const Item& operation, Items then_branch, Items else_branch);
  EvalError integrate(const Item&, Items) { return EvalError::no_interval_rule; }
  void negate();

 private:
  /// Replaces the gradient of the first of `operands`, whose values are in `ranges_`, by that of the result.
  EvalError differentiate(const Item& operation, std::span<DualInterval> operands);

  const EvalContext* context_ = nullptr;
  Index unit_ = 0;
  Index height_ = 0;
  std::vector<DualInterval> stack_;
  std::vector<Interval> ranges_;
  std::vector<Interval> slopes_;
};

}  // namespace zub
