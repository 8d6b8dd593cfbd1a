#pragma once

#include <cmath>
#include <optional>

#include "numeric/minimise/settings.h"
#include "numeric/minimise/split_packed_symmetric.h"

namespace zub {

/// What an estimation found, for all parameters of the model, whether constrained or not.
struct Estimates {
  Array<double> Par;                               ///< the estimates
  std::optional<SplitPackedSymmetric> covariance;  ///< none when not wanted or not computable
  Convergence LConv = Convergence::reached;        ///< how the estimation ended
  double FMax = 0;                                 ///< the model's value at the estimates
  double FMax1 = 0;                                ///< and at the start values

  /// Nothing unless parameter `k` has a positive variance.
  std::optional<double> standard_error(Index k) const {
    if (!covariance || !(covariance->Diag[k] > 0)) return std::nullopt;
    return std::sqrt(covariance->Diag[k]);
  }
};

}  // namespace zub
