#pragma once

// Sums of fractional weights and products of survival probabilities miss round values by a few units in the
// last place. Decisions that hang on a round value allow for that.

#include <cmath>
#include <cstdint>

#include "base/conversion.h"

namespace zub::events {

inline constexpr double rounding_allowance = 1e-10;  ///< relative

/// Whether `value` has come down to the positive `level`.
inline bool at_most(double value, double level) { return value <= level * (1 + rounding_allowance); }

/// A weighted count truncated to a whole number: ten weights of 0.1 make 1.
inline std::int64_t whole_count(double weight) {
  const double above = std::ceil(weight);
  return saturated_int<std::int64_t>(at_most(above, weight) ? above : weight);
}

}  // namespace zub::events
