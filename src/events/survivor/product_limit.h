#pragma once

// The product-limit estimate of a survivor function (Kaplan and Meier 1958), with Greenwood's standard
// errors.

#include <optional>

#include "events/episodes/risk_sets.h"

namespace zub::events {

struct SurvivorStep : RiskCount {
  double survivor = 1;
  std::optional<double> error;  ///< none when nobody stays at risk
};

/// A step for time 0, for every time with events and for the last ending time; none for an empty cohort. The
/// last step also counts the episodes that are censored at its own time.
using SurvivorFunction = Array<SurvivorStep>;

/// Estimates the survivor function of the move to `des`. Moves to other states count as censored.
SurvivorFunction product_limit(const Cohort& cohort, int des);

/// The time at which the function falls to `level`, between 0 and 1, by linear interpolation between its
/// steps; nothing when it stays above.
std::optional<double> time_at_level(const SurvivorFunction& steps, double level);

/// The interpolated level at a positive `time`; nothing after the last event, or when the level is 0.
std::optional<double> level_at_time(const SurvivorFunction& steps, double time);

}  // namespace zub::events
