#pragma once

// The tables that rate prints.

#include <span>
#include <string>

#include "estimate/estimates.h"
#include "events/rate/layout.h"

namespace zub::events {

/// Prints how many pieces start, end, and end with an event in each of the periods.
void prn_tper(const EpisodeData& data, std::span<const double> starts);

/// Prints the estimates with their standard errors.
void prn_rcoeff(const RateSetup& setup, const Estimates& estimates, const NumberFormat& format);

/// Prints the factors by which a unit of each covariate multiplies the rate, for models that have them.
void print_relative_risks(const RateSetup& setup, std::span<const double> estimates,
                          const NumberFormat& format);

/// The covariate's name, or "Constant", "Period-2" or "Beta-3".
std::string parameter_name(const ModelChoice& model, const RateParameter& parameter);

/// The columns "Idx SN Org Des MT " of the row of parameter `k`.
std::string parameter_key(const RateSetup& setup, Index transition, Index k);

}  // namespace zub::events
