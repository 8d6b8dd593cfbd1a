#pragma once

// What every estimation prints and writes, before and after the model's own table.

#include "estimate/ffmin.h"

namespace zub {

/// Begins the protocol file, if there is one.
void prot_init(const ParameterStore& pm, const ModelFunction& model, std::span<const double> start);

/// Writes the files of ppar= and pcov=, and creates the matrices of mplog=, mpgrad=, mppar= and mpcov=. The
/// gradients move out of `state`.
void deliver_results(const ParameterStore& pm, EstimationState& state);

/// Reports whether and how the search converged, and warns when a log likelihood seems short of its maximum.
void prn_mlres(const EstimationOptions& options, const EstimationState& state);

/// Reports the first and the final value, and the files and matrices that were written.
void prn_ml1res(const ParameterStore& pm, EstimationKind kind, const Estimates& estimates);

/// Names the files and matrices that `deliver_results` wrote.
void prn_delivered(const ParameterStore& pm, const Estimates& estimates);

}  // namespace zub
