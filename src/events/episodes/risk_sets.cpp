#include "events/episodes/risk_sets.h"

#include "store/data_access.h"

namespace zub::events {
namespace {

// The places of the cases among the cohorts, for `Cohort::add_members`: `place(c)` is the cohort of case c
// or -1 for none, and `prefetch(c)` asks for what `place(c)` reads, which lies all over its array in the
// order of the ending times.

/// One cohort of the cases whose flag is set, or of all where there are no flags.
struct ChosenCases {
  std::span<const std::uint8_t> chosen;

  Index place(int member) const { return chosen.empty() || chosen[member] != 0 ? 0 : -1; }
  void prefetch(int member) const {
    if (!chosen.empty()) __builtin_prefetch(&chosen[member]);
  }
};

/// A cohort for each group number from 1 on; 0 stands for none.
struct GroupedCases {
  std::span<const int> group_of;

  Index place(int member) const { return group_of[member] - 1; }
  void prefetch(int member) const { __builtin_prefetch(&group_of[member]); }
};

}  // namespace

SortedCases sort_cases(std::span<const Episode> episodes, Order cases) {
  // Events from the front and censored episodes from the back, which leaves the latter reversed.
  Order by_end(cases.size());
  auto event = by_end.begin();
  auto censored = by_end.end();
  for (const int current_case : cases) {
    *(episodes[current_case].censored() ? --censored : event++) = current_case;
  }
  std::reverse(censored, by_end.end());

  SortedCases sorted{.TSIdx = std::move(cases), .TFIdx = std::move(by_end)};
  sort_by(sorted.TSIdx, [&](int current_case) { return episodes[current_case].ts; });
  sort_by(sorted.TFIdx, [&](int current_case) { return episodes[current_case].tf; });
  return sorted;
}

template <class Places>
void Cohort::add_members(std::span<const Episode> episodes, const SortedCases& members, const Places& places,
                         std::span<Cohort> cohorts) {
  for (const int member : members.TSIdx) {
    const Index place = places.place(member);
    if (place < 0) continue;
    Cohort& cohort = cohorts[place];
    const double weight = case_weight(member);
    cohort.weight_ += weight;
    if (episodes[member].ts == 0) {
      cohort.initial_weight_ += weight;
    } else if (weight != 0) {
      cohort.late_entries_.push_back({episodes[member].ts, weight});
    }
  }
  // In the order of their ending times the episodes and their places come from all over their arrays:
  // asking for those a few members ahead lets the processor wait for several at once.
  constexpr Index lookahead = 16;
  const std::span<const int> by_end = members.TFIdx;
  for (Index i = 0; i < std::ssize(by_end); ++i) {
    if (i + lookahead < std::ssize(by_end)) {
      __builtin_prefetch(&episodes[by_end[i + lookahead]]);
      places.prefetch(by_end[i + lookahead]);
    }
    const int member = by_end[i];
    const Index place = places.place(member);
    if (place < 0) continue;
    Cohort& cohort = cohorts[place];
    ++cohort.size_;
    const double weight = case_weight(member);
    if (weight == 0) continue;
    const Episode& episode = episodes[member];
    Array<Exit>& exits = cohort.exits_;
    if (exits.empty() || exits.back().time != episode.tf || exits.back().des != episode.des) {
      exits.push_back({episode.tf, episode.des});
    }
    ++exits.back().heads;
    exits.back().weight += weight;
  }
}

Cohort::Cohort(std::span<const Episode> episodes, const SortedCases& members,
               std::span<const std::uint8_t> chosen) {
  add_members(episodes, members, ChosenCases{chosen}, {this, 1});
}

std::vector<Cohort> Cohort::of_groups(std::span<const Episode> episodes, const SortedCases& members,
                                      std::span<const int> group_of, Index groups) {
  std::vector<Cohort> cohorts;
  for (Index g = 0; g < groups; ++g) cohorts.push_back(Cohort());
  add_members(episodes, members, GroupedCases{group_of}, cohorts);
  return cohorts;
}

double Cohort::censored_at_last_time(int des) const {
  double censored = 0;
  for (auto exit = exits_.rbegin(); exit != exits_.rend() && exit->time == last_time(); ++exit) {
    if (exit->des != des) censored += exit->weight;
  }
  return censored;
}

Array<double> Cohort::event_times(int des) const {
  Array<double> times;
  for (const Exit& exit : exits_) {
    if (exit.des == des && (times.empty() || times.back() < exit.time)) times.push_back(exit.time);
  }
  return times;
}

RiskCount Cohort::Countdown::at(double time) {
  Headcount events;
  passed_censored_ = 0;
  for (; exit_ != cohort_.exits_.rend() && exit_->time >= time; ++exit_) {
    not_yet_ended_.add(exit_->heads, exit_->weight);
    if (exit_->des == des_) {
      events.add(exit_->heads, exit_->weight);
    } else {
      passed_censored_ += exit_->weight;
    }
  }
  for (; entry_ != cohort_.late_entries_.rend() && entry_->time >= time; ++entry_) {
    not_yet_started_.add(1, entry_->weight);
  }
  const bool all_have_the_event = not_yet_ended_.heads - not_yet_started_.heads == events.heads;
  const double at_risk = std::max(not_yet_ended_.weight - not_yet_started_.weight, events.weight);
  return {time, all_have_the_event ? events.weight : at_risk, events.weight};
}

double Cohort::Countdown::remaining_weight() const {
  double weight = 0;
  for (auto exit = exit_; exit != cohort_.exits_.rend(); ++exit) weight += exit->weight;
  return weight;
}

Array<RiskCount> Cohort::counts(int des, std::span<const double> times) const {
  Array<RiskCount> counts(times.size());
  Countdown countdown(*this, des);
  for (Index i = std::ssize(times) - 1; i >= 0; --i) {
    counts[i] = countdown.at(times[i]);
    if (i + 1 < std::ssize(counts)) counts[i + 1].censored = countdown.passed_censored();
  }
  if (!counts.empty()) counts[0].censored += countdown.remaining_weight();
  return counts;
}

}  // namespace zub::events
