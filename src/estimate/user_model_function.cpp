/*
 * Adapts the evaluator of a user's function to the interface of a model. `evaluate` asks for just
 * the derivatives that the sums want, passes on unit gradients if a callback is set, and stores
 * the results in the sums only when no error occurred.
 */
#include "estimate/user_model_function.h"

#include "base/output.h"
#include "numeric/linalg/cholesky.h"

namespace zub {
namespace {

DerivativeOrder wanted_order(const ModelSums& sums) {
  if (sums.LSec) return DerivativeOrder::second;
  return sums.LGrad ? DerivativeOrder::first : DerivativeOrder::none;
}

// The messages are printed here, with the arguments that led to the error.
Failure evaluation_error(EvalError error, std::span<const double> arguments) {
  printf1("\nError in function evaluation.\n");
  prn_emsg2(error);
  printf1("Current function arguments:");
  for (const double argument : arguments) printf1(" %lg", argument);
  newline();
  return {};
}

}  // namespace

Status UserModelFunction::evaluate(std::span<const double> TPar, ModelSums& sums) {
  TermGradientSink each_gradient;
  if (sums.report_unit) {
    // The counter lives in the callback and starts at 0 in each evaluation, so units are numbered
    // in the order in which their gradients arrive.
    each_gradient = [&sums, unit = Index{0}](Index data_case, std::span<const double> gradient) mutable {
      sums.report_unit({.unit = unit++, .data_case = data_case, .weight = 1, .gradient = gradient});
    };
  }

  FunctionValue function = evaluator_.get_flval(TPar, wanted_order(sums), each_gradient);
  if (failed(function.error)) return evaluation_error(function.error, TPar);
  sums.FTmp = function.value;
  sums.NOCUsed = function.NOCUsed;
  if (sums.LGrad) sums.Grad = std::move(function.gradient);
  if (sums.LSec) {
    // The evaluator's packed lower triangle is first unpacked to a matrix and then split into the
    // diagonal and the rest, as the sums store it.
    sums.hessian =
        SplitPackedSymmetric::from_lower_triangle(unpack_lower_triangle(arguments_, function.hessian));
  }
  return Status::ok;
}

}  // namespace zub
