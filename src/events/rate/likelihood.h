#pragma once

#include <optional>

#include "estimate/model_function.h"
#include "events/rate/layout.h"

namespace zub::events {

/// What the likelihoods of all rate models have in common.
class RateLikelihood : public ModelFunction {
 public:
  explicit RateLikelihood(const RateSetup& setup) : setup_(setup) {}

  const RateSetup& setup() const { return setup_; }

  /// Called once, when the options have been reported and the search is about to begin.
  virtual void prepare() {}

  Index NParm() const final { return setup_.layout.NParm(); }

  /// A trial point at which the sums overflow gets the lowest of all values, so that the search steps back.
  /// Overflow is an error only at the start, and at a point that the search would move to.
  Status evaluate(std::span<const double> TPar, ModelSums& sums) final;

  OnOverflow on_overflow() const final { return OnOverflow::go_on; }
  void write_protocol_title(Writer& protocol) const final;
  void write_protocol_layout(Writer& protocol) const final { write_layout(protocol, setup_); }

 private:
  /// Adds the log likelihood and its derivatives. Where they cannot be computed they may be left infinite or
  /// not a number; a failure ends the estimation.
  virtual Status add_terms(std::span<const double> TPar, ModelSums& sums) = 0;

  const RateSetup& setup_;
  std::optional<double> best_value_;
};

}  // namespace zub::events
