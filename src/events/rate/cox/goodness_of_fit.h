#pragma once

#include <span>

#include "command/protocol.h"
#include "events/rate/cox/partial_likelihood.h"

namespace zub::events {

/// Prints, for each transition, the score test of the hypothesis that the coefficients are the same in all of
/// the model's periods (Moreau, O'Quigley and Mesbah 1985). The sums of each period go to the protocol.
void test_cox(CoxLikelihood& likelihood, std::span<const double> estimates, const Protocol& protocol);

}  // namespace zub::events
