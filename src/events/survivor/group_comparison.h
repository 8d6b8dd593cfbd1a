#pragma once

// The option csf of ple.

#include <span>

#include "command/parameters.h"
#include "events/episodes/episode_data.h"

namespace zub::events {

/// Prints the rank tests of every transition for the two or more groups of grp=, and writes their scores to
/// the protocol. A case counts in the first of its groups only. `origins` are the result of `sort_ed`.
void csf_stat(const EpisodeData& data, std::span<const SortedCases> origins, const ParameterStore& pm);

}  // namespace zub::events
