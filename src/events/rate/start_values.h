#pragma once

// Scale and start of an estimation. Both come from the null model, which has a constant rate for each
// transition.

#include <span>

#include "events/rate/layout.h"

namespace zub::events {

/// The log likelihood of the null model at its maximum.
double exp_null(const TransitionTable& table);

/// The negative power of ten that brings the magnitude of that log likelihood into the range 0.5 to 5.
double scaling_factor(double FMax0);

/// Sets the constants so that the model comes close to the null model. `Par` must be 0 before.
void ml_rstart(const RateSetup& setup, std::span<double> Par);

}  // namespace zub::events
