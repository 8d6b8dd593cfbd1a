#pragma once

#include <span>

#include "base/files.h"
#include "events/rate/parametric/continuous_time.h"

namespace zub::events {

/// Whether generalized residuals are defined: for one transition of single episodes, without a mixture.
bool has_residuals(const RateSetup& setup);

/// Writes the generalized residual of each piece, which is its cumulated rate (Cox and Snell 1968).
void prn_resid(OutputFile& out, const NumberFormat& format, ContinuousTimeLikelihood& likelihood,
               std::span<const double> estimates);

}  // namespace zub::events
