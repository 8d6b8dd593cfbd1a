#pragma once

#include <optional>
#include <span>

#include "base/status.h"

namespace zub {

enum class WeightReport { sum, errors_only };

/// Computes the case weights anew, which is due whenever the current cases or the values of the weight
/// variable have changed. A negative weight or a sum of zero turns them off and is a failure.
Status set_cwt(WeightReport report);

/// The sum of the weight variable over some of the current cases. Reports a negative value.
std::optional<double> sum_of_weights(std::span<const int> cases);

/// Makes the weights add up to the requested total, if there is one; `sum` is their sum over the current
/// cases.
void scale_weights(double sum);

void turn_weights_off();

}  // namespace zub
