#pragma once

#include <memory>
#include <optional>

#include "events/rate/parametric/unit.h"

namespace zub::events {

/// The rate over a stretch of time.
struct Stretch {
  double ts = 0;
  double tf = 0;
  double rate = 0;       ///< at its end
  double cumulated = 0;  ///< over its length
};

/// How the rate of a model in continuous time depends on time and parameters.
class RateFunction {
 public:
  virtual ~RateFunction() = default;

  /// Says that the units to come have other parameters than those before.
  virtual void new_parameters() {}

  /// Adds the unit's log likelihood: without a mixture, the log rate at an event less the cumulated rate.
  virtual void add_unit(const Unit& unit, UnitSums& sums) = 0;

  /// The rate over the unit's piece, for the factor 1 of a mixture; nothing when it cannot be computed.
  virtual std::optional<Stretch> over_piece(const Unit& unit) = 0;

  /// The same for a rate table, whose pieces run from 0 to any time, 0 included.
  virtual std::optional<Stretch> get_rate(const Unit& unit) { return over_piece(unit); }
};

/// For the models 2 and 6 to 14.
std::unique_ptr<RateFunction> law_function(const RateSetup& setup);

/// For the models 3 and 16.
std::unique_ptr<RateFunction> period_function(const ModelChoice& model);

/// For the models 4 and 5.
std::unique_ptr<RateFunction> polynomial_function(const ModelChoice& model);

}  // namespace zub::events
