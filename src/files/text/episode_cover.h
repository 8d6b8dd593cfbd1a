#pragma once

// Joining two files of episodes: for each identifier the time axis is cut at every starting and ending time
// of its episodes in both files, and each piece carries the episodes of each file that cover it.

#include <array>
#include <span>

#include "base/array.h"
#include "base/matrix.h"

namespace zub::text_files {

/// One record of an episode file.
struct Episode {
  int start;  ///< position 4: the starting time
  int end;    ///< position 5: the ending time; the episode covers [start, end)
  int value;  ///< position 6, carried into the output
};

/// The records of one identifier in one file, in ascending order of their starting times.
struct EpisodeBlock {
  int id = 0;
  Array<Episode> episodes;
  Array<double> extras;  ///< the values from position 7 on, the same number for each episode
};

/// The largest number of episodes that cover one moment.
Index overlap_levels(std::span<const Episode> episodes);

/// The pieces of the time axis of one identifier and the episodes that cover them.
struct Coverage {
  Array<int> boundaries;  ///< b0 < b1 < ... < bk; piece i is [b(i), b(i+1))
  /// For each file, a row for each piece: the positions of the episodes that cover it, in their order in the
  /// block and then -1. A file without episodes has no columns.
  std::array<Grid<int>, 2> covering;
  Array<int> records;  ///< of each piece: the most episodes that cover it in either file, at least 1

  Index pieces() const { return std::ssize(boundaries) - 1; }
};

/// Cuts the time axis at the boundaries of the episodes of both files.
Coverage cover(std::span<const Episode> first, std::span<const Episode> second);

}  // namespace zub::text_files
