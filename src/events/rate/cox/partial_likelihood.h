#pragma once

#include <vector>

#include "events/episodes/groups.h"
#include "events/rate/cox/stratum.h"
#include "events/rate/likelihood.h"

namespace zub::events {

/// The partial likelihood of the proportional-rates model (Cox 1972), summed over transitions and strata. It
/// works on whole episodes: covariates change with time as type 5 variables, not by splitting.
class CoxLikelihood final : public RateLikelihood {
 public:
  /// Every group is a stratum.
  CoxLikelihood(const RateSetup& setup, std::vector<Group> groups)
      : RateLikelihood(setup), groups_(std::move(groups)) {}

  /// Sorts the episodes, saying so, and gathers the strata.
  void prepare() override;

  std::span<const Group> groups() const { return groups_; }

  /// The cases at risk of a transition, in all strata.
  const SortedCases& cases(Index transition) const {
    return origins_[setup().data.table.transitions[transition].origin];
  }

  /// The strata of a transition, in the order of `groups`.
  std::span<CoxStratum> strata(Index transition) {
    return std::span(strata_).subspan(transition * groups_.size(), groups_.size());
  }

 private:
  Status add_terms(std::span<const double> TPar, ModelSums& sums) override;
  void report_cases_without_gradient(const ModelSums& sums) const;

  std::vector<Group> groups_;
  std::vector<SortedCases> origins_;
  std::vector<CoxStratum> strata_;
};

}  // namespace zub::events
