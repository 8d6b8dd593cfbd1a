#pragma once

// The models of nlreg as the orthogonal distance regression sees them: a user-defined function of the
// parameters, or the linear predictor of the explanatory variables.

#include <memory>
#include <span>

#include "expr/function/function_evaluator.h"
#include "expr/function/user_function.h"
#include "numeric/regression/orthogonal_distance.h"
#include "store/variables.h"

namespace zub {

/// b1 + sum_j x_j b_(j+1), or sum_j x_j b_j without the intercept.
class LinearPredictor : public OdrModel {
 public:
  LinearPredictor(bool intercept, bool analytic) : intercept_(intercept), analytic_(analytic) {}

  bool values(std::span<const double> b, const Matrix& x, std::span<double> f) override;
  bool has_derivatives() const override { return analytic_; }
  bool derivatives(std::span<const double> b, const Matrix& x, Matrix& fjb, Matrix* fjd) override;

 private:
  bool intercept_;
  bool analytic_;  ///< `ODRAd`
};

/// A user-defined function whose arguments are the parameters, evaluated for each case. In orthogonal
/// distance regression its explanatory variables read x + delta instead of the data; any other variable
/// that it names reads the data, as free of error.
class UserFunctionModel : public OdrModel {
 public:
  /// `explanatory` holds the variables of the columns of x; empty in ordinary least squares, where the
  /// function reads the data matrix. With `analytic`, its exact first derivatives are used.
  UserFunctionModel(const UserFunction& function, std::span<const VariableId> explanatory, Index cases,
                    bool analytic);

  bool values(std::span<const double> b, const Matrix& x, std::span<double> f) override;
  bool has_derivatives() const override { return analytic_; }
  bool derivatives(std::span<const double> b, const Matrix& x, Matrix& fjb, Matrix* fjd) override;

 private:
  /// Copies x into the row buffer.
  void take(const Matrix& x);
  bool evaluate(std::span<const double> b, std::span<double> f, Matrix* gradients, bool for_derivatives);

  const UserFunction& function_;
  bool reads_buffer_;
  bool analytic_;
  Index cases_;
  Matrix buffer_;            ///< x + delta, one row per case
  Array<UnitValues> AVVAL_;  ///< the row buffer, by variable slot
  FunctionEvaluator evaluator_;
};

}  // namespace zub
