/*
 * Computes model values and first derivatives for all cases at once, in the form in which the
 * regression asks for them. The linear predictor works directly on the matrix x it is given. A
 * user-defined function goes through an evaluator built once, in the constructor; for orthogonal
 * distance regression each call first copies x into a buffer that this evaluator reads in place of
 * the data. Both models answer with a bool, and false means that some case could not be evaluated.
 */
#include "models/nonlinear/regression_models.h"

#include <algorithm>

#include "base/output.h"
#include "expr/errors.h"

namespace zub {

bool LinearPredictor::values(std::span<const double> b, const Matrix& x, std::span<double> f) {
  // Shifts the coefficients past the intercept. For the row (4, 5) and b = (1, 2, 3) the value is
  // 1 + 8 + 15 = 24; without intercept b = (2, 3) gives 23.
  const Index first = intercept_ ? 1 : 0;
  for (Index i = 0; i < x.rows(); ++i) {
    double sum = intercept_ ? b[0] : 0;
    const auto row = x.row(i);
    for (Index j = 0; j < x.cols(); ++j) sum += row[j] * b[first + j];
    f[i] = sum;
  }
  return true;
}

bool LinearPredictor::derivatives(std::span<const double> b, const Matrix& x, Matrix& fjb, Matrix* fjd) {
  const Index first = intercept_ ? 1 : 0;
  for (Index i = 0; i < x.rows(); ++i) {
    // For the row (4, 5) and b = (1, 2, 3) the row of fjb is (1, 4, 5) and that of fjd is (2, 3).
    if (intercept_) fjb(i, 0) = 1;
    for (Index j = 0; j < x.cols(); ++j) {
      fjb(i, first + j) = x(i, j);
      // The derivative by x_j is its coefficient, the same in every case. A null fjd means that
      // only the derivatives by the parameters are wanted.
      if (fjd) (*fjd)(i, j) = b[first + j];
    }
  }
  return true;
}

namespace {

FunctionEvaluator evaluator_for(const UserFunction& function, std::span<const UnitValues> row_buffer,
                                Index cases) {
  if (row_buffer.empty()) return FunctionEvaluator(function);
  return FunctionEvaluator(function, EvalContext{.AVVAL = row_buffer}, cases);
}

}  // namespace

UserFunctionModel::UserFunctionModel(const UserFunction& function, std::span<const VariableId> explanatory,
                                     Index cases, bool analytic)
    : function_(function),
      reads_buffer_(!explanatory.empty()),
      analytic_(analytic),
      cases_(cases),
      buffer_(cases, std::ssize(explanatory)),
      AVVAL_(explanatory.empty() ? 0 : variable_table.slots.size()),
      evaluator_([&]() -> FunctionEvaluator {
        // Enters each column of the buffer under the slot of its variable. Members are initialised
        // in the order of their declaration, so buffer_ and AVVAL_ must stay declared before
        // evaluator_.
        for (Index j = 0; j < std::ssize(explanatory); ++j) {
          AVVAL_[explanatory[j]] = UnitValues::column(buffer_, j);
        }
        return evaluator_for(function, AVVAL_, cases);
      }()) {}

void UserFunctionModel::take(const Matrix& x) {
  // Copies value by value, so x must have the shape of buffer_: a row per case and a column per
  // explanatory variable.
  if (reads_buffer_) std::ranges::copy(x.values(), buffer_.values().begin());
}

bool UserFunctionModel::evaluate(std::span<const double> b, std::span<double> f, Matrix* gradients,
                                 bool for_derivatives) {
  const auto report = [&](EvalError error, Index unit) {
    printf1(for_derivatives ? Format<int, Index>("Error (%d): can't evaluate derivatives for case %d.\n")
                            : Format<int, Index>("Error (%d): can't evaluate function for case %d.\n"),
            static_cast<int>(error), unit + 1);
    prn_emsg2(error);
    return false;
  };
  if (!function_.FVFlg) {  // one value for all cases
    const FunctionValue value =
        evaluator_.get_flval(b, gradients ? DerivativeOrder::first : DerivativeOrder::none);
    if (failed(value.error)) return report(value.error, 0);
    std::fill(f.begin(), f.end(), value.value);
    // The single gradient is valid for all cases and is repeated in each row; with a null pointer
    // the loop does not start.
    for (Index i = 0; gradients && i < gradients->rows(); ++i) {
      std::ranges::copy(value.gradient, gradients->row(i).begin());
    }
    return true;
  }
  if (const UnitError stop = evaluator_.get_unit_values(b, f, gradients))
    return report(stop.error, stop.unit);
  return true;
}

bool UserFunctionModel::values(std::span<const double> b, const Matrix& x, std::span<double> f) {
  take(x);
  return evaluate(b, f, nullptr, false);
}

bool UserFunctionModel::derivatives(std::span<const double> b, const Matrix& x, Matrix& fjb, Matrix* fjd) {
  static_cast<void>(fjd);  // derivatives by x are only ever taken numerically
  take(x);
  // The evaluation delivers values along with the gradients; here they are only scratch and are
  // dropped.
  Array<double> f(cases_);
  return evaluate(b, f, &fjb, true);
}

}  // namespace zub
