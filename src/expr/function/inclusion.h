#pragma once

// Inclusion functions: intervals that contain every value of a user-defined function over a box of arguments.

#include <memory>
#include <span>

#include "expr/derivatives.h"
#include "expr/function/user_function.h"
#include "expr/interval.h"

namespace zub {

struct [[nodiscard]] Inclusion {
  EvalError error = EvalError::none;  ///< nothing else is meaningful after an error
  Interval value;
  Array<Interval> gradient;  ///< if asked for
};

/// Evaluates one function, which must outlive it, over box after box.
class InclusionEvaluator {
 public:
  explicit InclusionEvaluator(const UserFunction& function);
  InclusionEvaluator(InclusionEvaluator&&) noexcept;
  InclusionEvaluator& operator=(InclusionEvaluator&&) noexcept;
  ~InclusionEvaluator();

  /// The whole function, summed over the data like `get_flval`. There are no second derivatives.
  Inclusion get_ifval(std::span<const Interval> box, DerivativeOrder order = DerivativeOrder::none);

  /// The constraint, which the function must have.
  Inclusion get_icval(std::span<const Interval> box);

 private:
  class State;
  std::unique_ptr<State> state_;
};

}  // namespace zub
