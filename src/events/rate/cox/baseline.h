#pragma once

#include <span>

#include "events/rate/cox/partial_likelihood.h"

namespace zub::events {

/// Writes Breslow's estimate of the cumulated rate, and the survivor function that goes with it, as a table
/// for each transition and stratum. `x` holds the value of each parameter's covariate. `PRTIdx` is the number
/// of the next table, and is counted on.
void write_baseline_tables(Writer& out, const NumberFormat& format, CoxLikelihood& likelihood,
                           std::span<const double> estimates, std::span<const double> x, Index& PRTIdx);

}  // namespace zub::events
