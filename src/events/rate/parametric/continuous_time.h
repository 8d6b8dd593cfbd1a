#pragma once

#include <memory>

#include "events/rate/likelihood.h"
#include "events/rate/parametric/rate_function.h"
#include "events/rate/parametric/sample.h"

namespace zub::events {

/// The likelihood of the models 2 to 16. Competing transitions have likelihoods of their own, in each of
/// which the others count as censoring, so every piece is a unit for each transition out of its origin.
class ContinuousTimeLikelihood final : public RateLikelihood {
 public:
  explicit ContinuousTimeLikelihood(const RateSetup& setup);

  RateFunction& rate_function() { return *function_; }

  /// Calls `visit(piece, unit)` for all units.
  template <class Visit>
  void for_each_unit(std::span<const double> TPar, Visit visit) {
    function_->new_parameters();
    sample_.begin_pass();
    for (Index i = 0; i < sample_.size(); ++i) {
      const SamplePiece piece = sample_.piece(i);
      const Origin& origin = sample_.origin(piece);
      for (int transition = origin.TranPtr; transition < origin.end(); ++transition) {
        visit(piece, sample_.unit(i, piece, transition, TPar));
      }
    }
  }

 private:
  Status add_terms(std::span<const double> TPar, ModelSums& sums) override;

  RateSample sample_;
  std::unique_ptr<RateFunction> function_;
};

}  // namespace zub::events
