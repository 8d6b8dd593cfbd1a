#pragma once

// The current episode data: what edef leaves for the other commands. They go when the cases change or a
// variable that they need is deleted.

#include <optional>
#include <vector>

#include "events/episodes/definition.h"
#include "events/episodes/risk_sets.h"
#include "events/episodes/transition_table.h"

namespace zub::events {

struct EpisodeData {
  EpisodeDefinition definition;
  Array<Episode> episodes;  ///< one for each current case
  TransitionTable table;
};

/// Evaluates a compiled definition for the current cases and their weights. Fails with a message.
std::optional<EpisodeData> build_episode_data(EpisodeDefinition definition);

/// Makes `data` the current episode data.
void set_episode_data(EpisodeData data);

/// Whether there are episode data.
bool EDAvail();

/// The episode data, which must exist. They are built anew if the weights or a variable of the definition
/// have changed; if that fails, they are discarded and the result is null, after a message.
const EpisodeData* current_episodes();

/// Discards the episode data and deletes all type 5 variables.
void edat_off(bool verbose);

/// The cases of each of the table's origins, sorted. Says what it sorts by.
std::vector<SortedCases> sort_ed(const EpisodeData& data);

}  // namespace zub::events
