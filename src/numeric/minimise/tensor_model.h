#pragma once

// The tensor model of Schnabel and Chow (1991): the quadratic model plus a third- and a fourth-order term
// along the last step, which make it meet the function's value and gradient at the previous iterate.

#include <array>
#include <optional>

#include "numeric/minimise/objective.h"

namespace zub {

struct TensorModel {
  Array<double> g;     ///< the gradient
  Matrix H;            ///< the Hessian
  Array<double> S;     ///< the way back to the previous iterate
  Array<double> Hs;    ///< H S
  double alpha;        ///< the third derivative along S
  double beta;         ///< the fourth derivative along S
  Array<double> shat;  ///< the third-order term across S
};

/// Fits the model at `here` to the value and gradient at `previous`, which lies the step `S` away.
TensorModel mkmdl(const Evaluation& here, const Evaluation& previous, Array<double> S);

/// The steps that a model proposes; either may be missing.
struct ModelMinima {
  std::optional<Array<double>> tensor;  ///< to the minimum of the tensor model
  std::optional<Array<double>> newton;  ///< to that of the quadratic model, made positive definite
};

/// Minimises the model, by reducing it to a quartic along S. O(n^3).
ModelMinima slvmdl(const TensorModel& model);

/// The polynomial a t^3 + b t^2 + c t + d.
struct CubicPolynomial {
  double a, b, c, d;
};

/// The real roots in ascending order, by Cardano's formulas; a single one is given three times. Needs a != 0.
std::array<double, 3> roots(const CubicPolynomial& cubic);

/// The stationary point to go to from 0 on a quartic with this derivative; nothing when there is no minimum
/// within reach of a polynomial of lower degree.
std::optional<double> sigma(const CubicPolynomial& derivative);

}  // namespace zub
