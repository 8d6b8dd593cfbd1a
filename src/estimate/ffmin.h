#pragma once

#include <optional>

#include "estimate/constraints.h"
#include "estimate/estimates.h"
#include "estimate/model_objective.h"
#include "estimate/options.h"
#include "numeric/minimise/definiteness.h"
#include "numeric/minimise/minimise.h"

namespace zub {

/// The estimates, and how they were found.
struct EstimationState : Estimates {
  int Iter = 0;  ///< number of iterations
  EvaluationCounts counts;
  FinalMeasures measures;
  std::optional<double> newton_rise;  ///< what one more Newton step would add to a log likelihood, if known
  /// Why the Hessian was not definite where a Newton search ended; nothing where it was.
  std::optional<Indefiniteness> indefinite_end;
  Matrix unit_gradients;  ///< for mpgrad=; empty when not asked for or not to be had
};

/// Carries an estimation from the start values, which `constraints` holds, to the estimates and their
/// covariances, and writes its course to the protocol. Nothing after an error, which has been reported.
std::optional<EstimationState> ffmin(const ParameterStore& pm, ModelFunction& model,
                                     const EstimationOptions& options,
                                     const ParameterConstraints& constraints);

}  // namespace zub
