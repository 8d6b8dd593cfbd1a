#include "events/episodes/risk_sets.h"

#include "store/data_access.h"

namespace zub::events {
namespace {

/// Sorts `cases` by one of their times, keeping the order of ties.
void sort_by_time(Order& cases, std::span<const Episode> episodes, double Episode::*time) {
  const auto earlier = [&](int a, int b) { return episodes[a].*time < episodes[b].*time; };
  if (std::is_sorted(cases.begin(), cases.end(), earlier)) return;
  Array<double> times;
  times.reserve(cases.size());
  for (const int current_case : cases) times.push_back(episodes[current_case].*time);
  cases = gather(cases, sortdp(times));
}

/// A number of episodes and their weight.
struct Headcount {
  Index heads = 0;
  double weight = 0;

  void add(Index more_heads, double their_weight) {
    heads += more_heads;
    weight += their_weight;
  }
};

}  // namespace

SortedCases sort_cases(std::span<const Episode> episodes, Order cases) {
  SortedCases sorted{.TSIdx = cases, .TFIdx = std::move(cases)};
  sort_by_time(sorted.TSIdx, episodes, &Episode::ts);
  std::stable_partition(sorted.TFIdx.begin(), sorted.TFIdx.end(),
                        [&](int current_case) { return !episodes[current_case].censored(); });
  sort_by_time(sorted.TFIdx, episodes, &Episode::tf);
  return sorted;
}

Cohort::Cohort(std::span<const Episode> episodes, const SortedCases& members)
    : size_(std::ssize(members.TFIdx)) {
  for (const int member : members.TSIdx) {
    const double weight = case_weight(member);
    weight_ += weight;
    if (episodes[member].ts == 0) {
      initial_weight_ += weight;
    } else if (weight != 0) {
      late_entries_.push_back({episodes[member].ts, weight});
    }
  }
  for (const int member : members.TFIdx) {
    const double weight = case_weight(member);
    if (weight == 0) continue;
    const Episode& episode = episodes[member];
    if (exits_.empty() || exits_.back().time != episode.tf || exits_.back().des != episode.des) {
      exits_.push_back({episode.tf, episode.des});
    }
    ++exits_.back().heads;
    exits_.back().weight += weight;
  }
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

// The sums run from the latest time backwards, so that the small risk sets at the end are not what rounding
// has left of the large ones.
Array<RiskCount> Cohort::counts(int des, std::span<const double> times) const {
  Array<RiskCount> counts(times.size());
  auto exit = exits_.rbegin();
  auto entry = late_entries_.rbegin();
  Headcount not_yet_ended;
  Headcount not_yet_started;

  for (Index i = std::ssize(times) - 1; i >= 0; --i) {
    Headcount events;
    double censored = 0;
    for (; exit != exits_.rend() && exit->time >= times[i]; ++exit) {
      not_yet_ended.add(exit->heads, exit->weight);
      if (exit->des == des) {
        events.add(exit->heads, exit->weight);
      } else {
        censored += exit->weight;
      }
    }
    for (; entry != late_entries_.rend() && entry->time >= times[i]; ++entry) {
      not_yet_started.add(1, entry->weight);
    }
    const bool all_have_the_event = not_yet_ended.heads - not_yet_started.heads == events.heads;
    const double at_risk = std::max(not_yet_ended.weight - not_yet_started.weight, events.weight);
    counts[i] = {times[i], all_have_the_event ? events.weight : at_risk, events.weight};
    if (i + 1 < std::ssize(counts)) counts[i + 1].censored = censored;
  }
  for (; exit != exits_.rend() && !counts.empty(); ++exit) counts[0].censored += exit->weight;
  return counts;
}

}  // namespace zub::events
