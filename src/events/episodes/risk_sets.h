#pragma once

// Who is at risk when. An episode is at risk at time t when ts < t <= tf.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "base/sorting.h"
#include "events/episodes/episode.h"

namespace zub::events {

/// Some of the cases, in the two orders that risk sets are built from.
struct SortedCases {
  Order TSIdx;  ///< by starting time
  Order TFIdx;  ///< by ending time, then events before censored episodes, then by case number

  /// Those for which `wanted(case)` holds.
  template <class Predicate>
  SortedCases only(Predicate wanted) const {
    const auto choose = [&](const Order& all) {
      Order chosen;
      chosen.reserve(all.size());
      std::copy_if(all.begin(), all.end(), std::back_inserter(chosen), wanted);
      return chosen;
    };
    return {choose(TSIdx), choose(TFIdx)};
  }
};

/// Sorts `cases`, which must be in ascending order.
SortedCases sort_cases(std::span<const Episode> episodes, Order cases);

/// The weighted state of a cohort at one time.
struct RiskCount {
  double time = 0;
  double at_risk = 0;
  double events = 0;    ///< moves to the destination of interest at this time
  double censored = 0;  ///< all other exits from the previous time on, up to but not at this one
};

/// Episodes of one origin with their case weights, ready to be counted. Those of weight 0 are never at risk.
class Cohort {
 public:
  /// `episodes` are those of all cases. Given `chosen`, a flag for each case, only the members whose flag is
  /// set belong to it: the same as taking `members.only(...)`, without copying the orders.
  Cohort(std::span<const Episode> episodes, const SortedCases& members,
         std::span<const std::uint8_t> chosen = {});

  /// The cohorts of `groups` disjoint groups of the members, in one pass over them: a case belongs to the
  /// cohort `group_of[case] - 1`, or to none when that is 0.
  static std::vector<Cohort> of_groups(std::span<const Episode> episodes, const SortedCases& members,
                                       std::span<const int> group_of, Index groups);

  Index size() const { return size_; }
  double weight() const { return weight_; }

  /// The weight of the episodes that start at time 0.
  double initial_weight() const { return initial_weight_; }

  /// The largest ending time; 0 when nobody is ever at risk.
  double last_time() const { return exits_.empty() ? 0 : exits_.back().time; }

  /// The weight of the episodes that end at `last_time` without a move to `des`.
  double censored_at_last_time(int des) const;

  /// The distinct times of moves to `des`, ascending.
  Array<double> event_times(int des) const;

  /// The counts at ascending `times`, which must include the event times. Where all who are at risk have the
  /// event, `at_risk` equals `events` exactly. Takes linear time.
  Array<RiskCount> counts(int des, std::span<const double> times) const;

  class Countdown;

 private:
  struct Entry {
    double time;
    double weight;
  };

  /// Episodes that end alike. Times are often whole days or months, which leaves few of these.
  struct Exit {
    double time;
    int des;
    int heads = 0;
    double weight = 0;
  };

  Cohort() = default;  ///< an empty one, for `of_groups` to fill

  /// Adds each member `m` to `cohorts[places.place(m)]`, or to none when that is negative.
  template <class Places>
  static void add_members(std::span<const Episode> episodes, const SortedCases& members, const Places& places,
                          std::span<Cohort> cohorts);

  Array<Entry> late_entries_;  ///< of the episodes that start after 0, by time
  Array<Exit> exits_;          ///< by time
  Index size_ = 0;
  double weight_ = 0;
  double initial_weight_ = 0;
};

/// Counts a cohort at descending times, one at a time, as `Cohort::counts` does. The sums run from the latest
/// time backwards, so that the small risk sets at the end are not what rounding has left of the large ones.
class Cohort::Countdown {
 public:
  /// The cohort must outlive the countdown.
  Countdown(const Cohort& cohort, int des)
      : cohort_(cohort), des_(des), exit_(cohort.exits_.rbegin()), entry_(cohort.late_entries_.rbegin()) {}

  /// The count at `time`, which lies below the times asked for before. Its `censored` stays 0: the other
  /// exits from `time` on, up to the time asked for before, are `passed_censored()`.
  RiskCount at(double time);
  double passed_censored() const { return passed_censored_; }

  /// The weight of all exits below the last time asked for.
  double remaining_weight() const;

 private:
  /// A number of episodes and their weight.
  struct Headcount {
    Index heads = 0;
    double weight = 0;

    void add(Index more_heads, double their_weight) {
      heads += more_heads;
      weight += their_weight;
    }
  };

  const Cohort& cohort_;
  int des_;
  Array<Exit>::const_reverse_iterator exit_;
  Array<Entry>::const_reverse_iterator entry_;
  Headcount not_yet_ended_;
  Headcount not_yet_started_;
  double passed_censored_ = 0;
};

}  // namespace zub::events
