#pragma once

// The value of a user-defined function with its exact first and second derivatives.

#include <functional>
#include <memory>
#include <span>

#include "base/matrix.h"
#include "expr/context.h"
#include "expr/derivatives.h"
#include "expr/evaluator.h"
#include "expr/function/user_function.h"

namespace zub {

struct [[nodiscard]] FunctionValue {
  EvalError error = EvalError::none;  ///< nothing else is meaningful after an error
  double value = 0;
  Array<double> gradient;  ///< if asked for
  Array<double> hessian;   ///< if asked for; packed, see `packed_index`
  Index NOCUsed = 0;       ///< the number of terms of the sum
};

/// Is shown the gradient of each term of a sum in turn, with the case at which the term begins.
using TermGradientSink = std::function<void(Index first_case, std::span<const double> gradient)>;

/// Evaluates one function again and again. The data that it reads must stay as they are meanwhile; only
/// the values of a context's row buffer and episode may change.
class FunctionEvaluator {
 public:
  /// For a sum over the current cases, or for a single value if the function names no variable.
  explicit FunctionEvaluator(const UserFunction& function);

  /// For a sum over the first `units` units of `context`, such as pieces of episodes.
  FunctionEvaluator(const UserFunction& function, const EvalContext& context, Index units);

  FunctionEvaluator(FunctionEvaluator&&) noexcept;
  FunctionEvaluator& operator=(FunctionEvaluator&&) noexcept;
  ~FunctionEvaluator();

  /// The whole function at the arguments `x`. With levels, a term of the sum is a run of units that agree in
  /// the variable of level 1.
  FunctionValue get_flval(std::span<const double> x, DerivativeOrder order = DerivativeOrder::none,
                          const TermGradientSink& each_gradient = {});

  /// The function for one unit alone, without regard to levels.
  FunctionValue get_fival(std::span<const double> x, Index unit,
                          DerivativeOrder order = DerivativeOrder::none);

  /// `get_fival` for all units, much faster. `gradients`, unless null, has a row for each unit.
  UnitError get_unit_values(std::span<const double> x, std::span<double> values, Matrix* gradients = nullptr);

 private:
  class State;
  std::unique_ptr<State> state_;
};

}  // namespace zub
