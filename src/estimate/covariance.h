#pragma once

#include <optional>

#include "estimate/model_objective.h"
#include "estimate/options.h"
#include "numeric/minimise/definiteness.h"
#include "numeric/minimise/minimise.h"

namespace zub {

struct FreeCovariance {
  std::optional<Matrix> matrix;  ///< of the free coordinates; nothing unless its inverse is positive definite
  double CValG;                  ///< the norm of the model's own gradient at the estimates

  /// For a log likelihood: half of g'H^-1 g, with its gradient g and the H that `matrix` was made from, the
  /// rise that one more Newton step from the estimates would bring. Nothing where H is not positive definite.
  std::optional<double> newton_rise;

  /// Why H is not positive definite, when it is not; only for a `matrix` made from it.
  std::optional<Indefiniteness> indefinite;
};

/// The covariance matrix of the type `CCTyp` at the minimum; nothing after an evaluation error.
std::optional<FreeCovariance> estimate_covariance(ModelObjective& objective, const EstimationOptions& options,
                                                  const Minimum& minimum);

}  // namespace zub
