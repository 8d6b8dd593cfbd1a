#pragma once

#include <vector>

#include "events/rate/likelihood.h"
#include "events/rate/parametric/sample.h"

namespace zub::events {

/// The likelihood of the models 20 and 21. A piece covers the periods from trunc(ts) + 1 to trunc(tf). In
/// period t each transition out of its origin has a probability that is a function, the link, of A + P(t),
/// and with what is left of 1 nothing happens. That couples the transitions, so a piece is one unit for all
/// of them.
class DiscreteTimeLikelihood final : public RateLikelihood {
 public:
  explicit DiscreteTimeLikelihood(const RateSetup& setup);

 private:
  /// One of the transitions that the current piece is at risk of.
  struct Risk {
    Unit unit;
    double A;
    Expansion probability{};  ///< in the current period, as a function of A + P(t)
  };

  Status add_terms(std::span<const double> TPar, ModelSums& sums) override;
  void add_piece(const SamplePiece& piece, UnitSums& sums);
  void add_stay(double period, double repeats, UnitSums& sums);
  void add_event(Index risk, double period, UnitSums& sums);
  void add_derivatives(UnitSums& sums) const;

  RateSample sample_;
  Index degree_;
  std::vector<Risk> risks_;

  // The derivatives of the current piece by the powers of t, summed over its periods. A second derivative
  // depends only on the sum of its two powers.
  Matrix slopes_;      ///< a row for each risk
  Matrix curvatures_;  ///< a row for each pair of risks, in packed order
};

}  // namespace zub::events
