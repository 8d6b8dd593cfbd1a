#pragma once

#include "events/episodes/episode.h"
#include "expr/context.h"

namespace zub::events {

/// Episodes, or pieces of them, as the units of an expression: what its operators sn, org, des, ts, tf and
/// time read. The views are valid until the next change.
class EpisodeOperands {
 public:
  void clear() { values_.clear(); }

  void add(const Episode& episode) {
    values_.insert(values_.end(), {static_cast<double>(episode.sn), static_cast<double>(episode.org),
                                   static_cast<double>(episode.des), episode.ts, episode.tf});
  }

  /// Process time is the same for all.
  CurrentEpisodeValues at(const double& time) const { return view(UnitValues::all(time)); }

  /// Process time is each one's ending time.
  CurrentEpisodeValues at_their_ends() const { return view(field(tf)); }

 private:
  enum Field { sn, org, des, ts, tf, fields };

  UnitValues field(Field which) const {
    return values_.empty() ? UnitValues() : UnitValues(&values_[which], fields);
  }

  CurrentEpisodeValues view(UnitValues time) const {
    return {time, field(sn), field(org), field(des), field(ts), field(tf)};
  }

  Array<double> values_;  ///< a row of fields for each episode
};

}  // namespace zub::events
