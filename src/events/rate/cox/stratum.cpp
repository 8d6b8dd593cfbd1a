/*
 * Builds and walks the risk sets of one stratum. The constructor puts the members in descending
 * order of ending time, so that the risk set at an event time is a leading stretch of them, less
 * those who start at that time or later. walk keeps weighted sums over that set, either updated
 * from one event time to the next or summed anew, and summarise turns them into the terms handed
 * to the visitors. A member has the same place in members_ and in the rows of x_.
 */
#include "events/rate/cox/stratum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "events/rate/strict_exp.h"
#include "numeric/linalg/vectors.h"
#include "store/data_access.h"

namespace zub::events {
namespace {

/// When subtraction has shrunk a sum to this share of what it was, too few of its digits are left.
constexpr double cancellation_limit = 1e-4;

/// A typical one of `count` values: the median of a few that are evenly spread. Unlike a mean it is not drawn
/// away by outliers, and it leaves exactly 0 of a covariate that does not vary.
template <class ValueAt>
double middle(Index count, ValueAt value_at) {
  constexpr Index few = 15;
  std::array<double, few> values{};
  // With 30 values this takes places 0, 2, 4 and so on up to 28; with fewer than 15 some are taken
  // more than once. There must be at least one value, as place 0 is read.
  for (Index i = 0; i < few; ++i) values[i] = value_at(i * count / few);
  std::nth_element(values.begin(), values.begin() + few / 2, values.end(), sorts_before);
  return values[few / 2];
}

}  // namespace

RiskSums::RiskSums(Index covariates, Moments wanted)
    : moments(wanted),
      first(wanted >= Moments::first ? covariates : 0),
      second(wanted == Moments::second ? covariates : 0),
      second_size(wanted == Moments::second ? covariates : 0) {}

void RiskSums::clear() { *this = RiskSums(std::ssize(first), moments); }

void RiskSums::add(std::span<const double> x, double risk) {
  total += risk;
  for (Index k = 0; k < std::ssize(first); ++k) first[k] += risk * x[k];
  if (moments != Moments::second) return;
  second.add_outer_product(risk, x);
  for (Index k = 0; k < std::ssize(x); ++k) second_size[k] += std::abs(risk) * x[k] * x[k];
}

CoxStratum::CoxStratum(const EpisodeData& data, const SortedCases& cases, int des,
                       const VariableList& covariates)
    : episodes_(data.episodes),
      covariates_(covariates),
      time_dependent_(covariates),
      centre_(covariates.size()) {
  // TFIdx runs by rising ending time; find_ties and the sweep rely on the reverse.
  Order member_cases(cases.TFIdx.rbegin(), cases.TFIdx.rend());
  std::erase_if(member_cases, [](int current_case) { return case_weight(current_case) == 0; });

  members_.reserve(member_cases.size());
  for (const int current_case : member_cases) {
    const Episode& episode = episodes_[current_case];
    if (episode.ts > 0) late_starters_.push_back(static_cast<int>(members_.size()));
    members_.push_back({episode.ts, episode.tf, case_weight(current_case), current_case, episode.des == des});
  }
  // The sweep goes back in time, so those who start latest must be taken out first.
  std::stable_sort(late_starters_.begin(), late_starters_.end(),
                   [&](int a, int b) { return members_[a].ts > members_[b].ts; });

  find_ties();
  x_ = get_rows(covariates_, member_cases);
  centre_covariates();
}

// Starts at the end of members_, the earliest time, so ties_ comes out ascending. With ending
// times 9, 7, 7, 4 and events at 7 and 9 only, the ties are [1, 3) for 7 and then [0, 1) for 9.
void CoxStratum::find_ties() {
  for (Index end = std::ssize(members_); end > 0;) {
    Tie tie{.time = members_[end - 1].tf, .first = end, .end = end};
    bool has_event = false;
    while (tie.first > 0 && members_[tie.first - 1].tf == tie.time) has_event |= members_[--tie.first].event;
    if (has_event) ties_.push_back(tie);
    end = tie.first;
  }
}

// Moving a covariate's origin leaves the partial likelihood as it is, and keeps exp(x b) within range.
void CoxStratum::centre_covariates() {
  if (members_.empty()) return;
  for (Index k = 0; k < x_.cols(); ++k) centre_[k] = middle(x_.rows(), [&](Index i) { return x_(i, k); });
  for (Index i = 0; i < x_.rows(); ++i) daxpy(-1, centre_, x_.row(i));
}

void CoxStratum::walk(std::span<const double> coefficients, Moments moments, const TimeVisitor& visit_time,
                      const EventVisitor& visit_event) {
  Sweep sweep{coefficients, RiskSums(x_.cols(), moments)};
  // mean and score start as copies of the sums only to get their length; summarise fills them.
  // sums is a reference and follows the sweep.
  EventTime events{.mean = sweep.sums.first, .score = sweep.sums.first, .sums = sweep.sums};
  const bool fixed = time_dependent_.empty();
  for (Index step = 0; step < event_times(); ++step) {
    events.number = fixed ? event_times() - 1 - step : step;
    const Tie& tie = ties_[events.number];
    if (fixed) {
      update_sums(sweep, tie);
    } else {
      // Must come before the sums, because it changes the x_ that they are made from.
      update_covariates(tie);
      sum_anew(sweep, tie);
    }
    summarise(sweep, tie, events, visit_event);
    // The same object serves the next event time, so a visitor must copy what it wants to keep.
    visit_time(events);
  }
}

double CoxStratum::predictor(const Sweep& sweep, Index member) const {
  const std::span<const double> x = x_.row(member);
  return std::inner_product(x.begin(), x.end(), sweep.coefficients.begin(), 0.0);
}

void CoxStratum::add_member(Sweep& sweep, Index member, double sign) const {
  sweep.sums.add(x_.row(member), sign * members_[member].weight * strict_exp(predictor(sweep, member)));
}

// Going back in time, members join at their ending times. Only those who start late ever leave.
void CoxStratum::update_sums(Sweep& sweep, const Tie& tie) const {
  for (; sweep.joined < tie.end; ++sweep.joined) add_member(sweep, sweep.joined, +1);
  // Taken after members join and before others leave, when the total is at its height.
  sweep.peak = std::max(sweep.peak, sweep.sums.total);

  for (; sweep.left < std::ssize(late_starters_); ++sweep.left) {
    // A member who starts at 5 is not at risk at 5. Event times and starting times both run
    // downwards here, so the first one who stays ends the search.
    if (members_[late_starters_[sweep.left]].ts < tie.time) break;
    add_member(sweep, late_starters_[sweep.left], -1);
  }
  // With a peak of 20000, a total below 2 is summed again. joined and left stay as they are, since
  // they describe the same risk set.
  if (sweep.sums.total < cancellation_limit * sweep.peak) sum_anew(sweep, tie);
}

void CoxStratum::sum_anew(Sweep& sweep, const Tie& tie) const {
  sweep.sums.clear();
  for (Index member = 0; member < tie.end; ++member) {
    if (members_[member].ts < tie.time) add_member(sweep, member, +1);
  }
  sweep.peak = sweep.sums.total;
}

/// Gives the type 5 covariates of the risk set their values at an event time, centred within that set.
void CoxStratum::update_covariates(const Tie& tie) {
  Order at_risk;
  Order cases;
  at_risk.reserve(tie.end);
  cases.reserve(tie.end);
  for (int member = 0; member < tie.end; ++member) {
    // The same test as in sum_anew, so the rows read there have their values for this time.
    // at_risk leads from a place in cases back to the row of x_.
    if (members_[member].ts >= tie.time) continue;
    at_risk.push_back(member);
    cases.push_back(members_[member].current_case);
  }
  time_dependent_.compute_at(tie.time, cases, episodes_);

  for (Index k = 0; k < x_.cols(); ++k) {
    if (!is_episode_variable(covariates_[k])) continue;
    const Array<double> values = get_column(covariates_[k], cases);
    centre_[k] = middle(std::ssize(values), [&](Index i) { return values[i]; });
    for (Index i = 0; i < std::ssize(values); ++i) x_(at_risk[i], k) = values[i] - centre_[k];
  }
}

void CoxStratum::summarise(const Sweep& sweep, const Tie& tie, EventTime& events,
                           const EventVisitor& visit_event) const {
  const double log_total = rlog(sweep.sums.total);
  events.time = tie.time;
  events.count = 0;
  events.weight = 0;
  // x b is (x - centre) b plus centre b, so adding the last part gives the log sum for covariates
  // that are not centred.
  events.log_risk_sum = log_total + ddot(centre_, sweep.coefficients);
  events.log_likelihood = 0;
  for (Index k = 0; k < std::ssize(events.mean); ++k) {
    events.mean[k] = sweep.sums.first[k] / sweep.sums.total;
    events.score[k] = 0;
  }

  for (Index member = tie.first; member < tie.end; ++member) {
    const auto [ts, tf, weight, current_case, event] = members_[member];
    if (!event) continue;
    const std::span<const double> x = x_.row(member);
    ++events.count;
    events.weight += weight;
    // Predictor and total are both centred, so the shift cancels. Two tied events among 4 members,
    // with all weights 1 and all coefficients 0, give 2 (0 - ln 4) = -2.77.
    events.log_likelihood += weight * (predictor(sweep, member) - log_total);
    for (Index k = 0; k < std::ssize(events.mean); ++k) events.score[k] += weight * (x[k] - events.mean[k]);
    if (visit_event) {
      Array<double> own_score(x.begin(), x.end());
      daxpy(-1, events.mean, own_score);
      visit_event(current_case, weight, own_score);
    }
  }
}

}  // namespace zub::events
