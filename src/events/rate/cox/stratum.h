#pragma once

// The risk sets of the Cox model for one transition in one stratum. Everything that the model computes, the
// partial likelihood, the baseline rate and the test of fit, is a sum over the event times that `walk`
// visits.

#include <functional>
#include <span>
#include <vector>

#include "events/episodes/episode_data.h"
#include "events/episodes/episode_variables.h"
#include "numeric/minimise/split_packed_symmetric.h"

namespace zub::events {

/// How much is wanted of the distribution of the covariates in a risk set.
enum class Moments { none, first, second };

/// Sums over a risk set, in which each member counts with its weight times its relative risk.
struct RiskSums {
  Moments moments;
  double total = 0;
  Array<double> first;          ///< of the covariates
  SplitPackedSymmetric second;  ///< of their products
  /// Of the squares, with every member that was taken out counted as added: the size of the terms whose
  /// rounding the diagonal of `second` holds.
  Array<double> second_size;

  RiskSums(Index covariates, Moments wanted);

  void clear();

  /// Adds a member with the covariates `x`; a negative `risk` takes it out again.
  void add(std::span<const double> x, double risk);
};

/// The events at one time, and their terms of the partial likelihood. Tied events share the risk set
/// (Breslow 1974).
struct EventTime {
  Index number = 0;  ///< its place among the event times, from the earliest on
  double time = 0;
  Index count = 0;
  double weight = 0;
  double log_risk_sum = 0;  ///< ln of the sum of weight times exp(x b) over the risk set
  double log_likelihood = 0;
  Array<double> mean;   ///< of the centred covariates in the risk set; from the first moments on
  Array<double> score;  ///< the gradient of `log_likelihood`; from the first moments on
  const RiskSums& sums;

  /// Minus the second derivative of `log_likelihood` by two coefficients; needs the second moments.
  double information(Index k, Index l) const {
    return weight * (sums.second(k, l) / sums.total - mean[k] * mean[l]);
  }
  /// The size of the sums that `information(k, k)` is a difference of.
  double information_size(Index k) const { return weight * sums.second_size[k] / sums.total; }
};

class CoxStratum {
 public:
  using TimeVisitor = std::function<void(const EventTime&)>;
  using EventVisitor = std::function<void(int current_case, double weight, std::span<const double> score)>;

  /// For the move to `des` among `cases`. Those of weight 0 take no part.
  CoxStratum(const EpisodeData& data, const SortedCases& cases, int des, const VariableList& covariates);

  Index event_times() const { return std::ssize(ties_); }

  /// Visits the event times, and if asked each event with its unweighted score. With fixed covariates the
  /// walk goes backwards and costs linear time. With type 5 covariates it goes forwards, and sums every risk
  /// set anew.
  void walk(std::span<const double> coefficients, Moments moments, const TimeVisitor& visit_time,
            const EventVisitor& visit_event = {});

  /// Whether a type 5 covariate could not be computed in some walk.
  bool evaluation_failed() const { return time_dependent_.errors() > 0; }

 private:
  struct Member {
    double ts;
    double tf;
    double weight;
    int current_case;
    bool event;
  };

  /// An event time. The members [first, end) end at it, and all before them later.
  struct Tie {
    double time;
    Index first;
    Index end;
  };

  /// A walk in progress.
  struct Sweep {
    std::span<const double> coefficients;
    RiskSums sums;
    Index joined = 0;  ///< the members before this one have been added
    Index left = 0;    ///< as many of `late_starters_` have been taken out again
    double peak = 0;   ///< the largest total since the sums were begun
  };

  void find_ties();
  void centre_covariates();
  double predictor(const Sweep& sweep, Index member) const;
  void add_member(Sweep& sweep, Index member, double sign) const;
  void update_sums(Sweep& sweep, const Tie& tie) const;
  void sum_anew(Sweep& sweep, const Tie& tie) const;
  void update_covariates(const Tie& tie);
  void summarise(const Sweep& sweep, const Tie& tie, EventTime& events,
                 const EventVisitor& visit_event) const;

  std::span<const Episode> episodes_;
  VariableList covariates_;
  EpisodeVariables time_dependent_;
  Array<Member> members_;  ///< by descending ending time
  Array<Tie> ties_;        ///< by ascending time
  Order late_starters_;    ///< the members that start after 0, by descending starting time
  Matrix x_;               ///< the covariates of the members, less `centre_`
  Array<double> centre_;
};

}  // namespace zub::events
