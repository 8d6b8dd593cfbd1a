#pragma once

// The transition table: which moves occur among the episodes, and how often.

#include <algorithm>
#include <optional>
#include <span>
#include <tuple>

#include "base/array.h"
#include "events/episodes/episode.h"

namespace zub::events {

/// The episodes that share spell number, origin and destination.
struct TransitionRow {
  int SnTran = 1;      ///< spell number
  int OrgTran = 0;     ///< origin
  int DesTran = 0;     ///< destination
  Index TranNE = 0;    ///< number of episodes
  double TranWE = 0;   ///< their weight
  double TranMD = 0;   ///< their weighted mean duration; 0 when they weigh nothing
  double TranTSM = 0;  ///< smallest starting time
  double TranTFM = 0;  ///< largest ending time
};

/// A real transition: a move from one state to another.
struct Transition {
  int sn = 1;
  int org = 0;
  int des = 0;
  int origin = 0;     ///< its place in `TransitionTable::origins`
  double TWFreq = 0;  ///< weighted number of such moves
  double TWDur = 0;   ///< exposure: weighted time that all episodes of the spell spend in the origin
};

/// A state that some episodes of a spell leave. Its transitions compete with each other.
struct Origin {
  int sn = 1;
  int org = 0;
  int TranPtr = 0;       ///< the first of its transitions; the others follow it
  int destinations = 0;  ///< how many there are

  int end() const { return TranPtr + destinations; }
};

/// All three lists are in ascending order of spell number, origin and destination.
struct TransitionTable {
  Array<TransitionRow> rows;
  Array<Transition> transitions;
  Array<Origin> origins;

  /// The number of real transitions.
  Index NTran1() const { return std::ssize(transitions); }

  /// The place in `origins`; nothing when no episode leaves that state. Such episodes enter no estimate.
  /// Inline: it is asked for every episode.
  std::optional<int> find_origin(int sn, int org) const {
    const auto found = std::partition_point(origins.begin(), origins.end(), [&](const Origin& origin) {
      return std::tie(origin.sn, origin.org) < std::tie(sn, org);
    });
    if (found == origins.end() || found->sn != sn || found->org != org) return std::nullopt;
    return static_cast<int>(found - origins.begin());
  }

  /// The place in `transitions`.
  std::optional<int> find_transition(int sn, int org, int des) const;
};

/// Tabulates the episodes of all cases. Fails, with a message, when that takes more than `MaxTran` rows or
/// none of them is a real transition.
std::optional<TransitionTable> tabulate_transitions(std::span<const Episode> episodes, int MaxTran);

/// Prints the table, with sums for each origin.
void prn_edat(const TransitionTable& table);

}  // namespace zub::events
