#pragma once

// Episode splitting: every episode is cut at those values of the split variables that lie strictly inside it.

#include <optional>
#include <vector>

#include "events/episodes/episode_data.h"
#include "events/episodes/episode_variables.h"

namespace zub::events {

/// A piece of an episode. All pieces but the last are censored.
struct EpisodeSplit : Episode {
  int current_case = 0;
  int split = 1;   ///< its number within the episode, from 1
  int nsplit = 1;  ///< the number of pieces of the episode
};

/// One pass over all pieces, case by case and within a case in the order of time:
///
///   EpisodeSplitter splitter(data);
///   while (const auto piece = splitter.get_spell()) { ... get_data(id, piece->current_case) ... }
class EpisodeSplitter {
 public:
  explicit EpisodeSplitter(const EpisodeData& data) : data_(data), variables_(all_episode_variables()) {}

  /// The next piece. The type 5 variables of its case now hold their values for it.
  std::optional<EpisodeSplit> get_spell();

  /// The number of pieces so far.
  Index NSplits() const { return delivered_; }

  /// The number of values of type 5 variables that could not be computed so far.
  Index NSPLEvalErr() const { return variables_.errors(); }

 private:
  void find_cuts();

  const EpisodeData& data_;
  EpisodeVariables variables_;
  int case_ = 0;
  int piece_ = 0;             ///< the next one of that case, from 0
  std::vector<double> cuts_;  ///< of that case, ascending
  Index delivered_ = 0;
};

}  // namespace zub::events
