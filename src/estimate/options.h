#pragma once

#include "base/array.h"
#include "numeric/minimise/settings.h"

namespace zub {

struct ParameterStore;

enum class EstimationKind { maximum_likelihood, minimisation, regression };

/// The ways to estimate the covariance matrix, numbered as in ccov=.
enum class CovarianceType { none = 0, outer_product = 1, hessian = 2, sandwich = 3 };

struct EstimationOptions : MinimiserSettings {
  EstimationKind kind = EstimationKind::maximum_likelihood;
  CovarianceType CCTyp = CovarianceType::hessian;  ///< the covariance matrix to compute
  double DScal = -1;      ///< the algorithms minimise the model's value times this factor
  bool DScalFlg = false;  ///< the user chose `DScal`
  bool MxItFlg = false;   ///< the user chose `MxIter`
};

/// The default options, overridden by those that the command gave. A model may then impose its own, such as
/// `MINA`, `TSDERIV` or `CCTyp`.
EstimationOptions set_mldef(const ParameterStore& pm,
                            EstimationKind kind = EstimationKind::maximum_likelihood);

/// Completes the options with what follows from the algorithm and the kind of estimation.
void set_mlopt(EstimationOptions& options);

/// Reports the options of an estimation of `NParm` parameters.
void ml_init(const EstimationOptions& options, Index NParm);

}  // namespace zub
