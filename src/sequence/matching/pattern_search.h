#pragma once

#include "base/matrix.h"
#include "command/command.h"

namespace zub::sequence {

struct PatternMatches {
  std::vector<std::span<const int>> matches;  ///< from left to right, each as long as possible

  /// The table of the last attempt: cell (c, k) says whether the first k elements of the pattern match the
  /// states from that attempt's start to before position c.
  Grid<char> SeqDP;
};

/// Finds the matches, which do not overlap, of a pattern in a sequence of states. A state matches itself, ?
/// any one state, * any run, - any run of equal states (both also an empty one), and + one or more repeats of
/// the state before.
PatternMatches seq_sfind(const Pattern& pattern, std::span<const int> states);

/// seqpm: counts the matches of patterns in each case.
Status seqpm(Command& command);

}  // namespace zub::sequence
