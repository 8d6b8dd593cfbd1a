#include "files/text/episode_cover.h"

#include <algorithm>
#include <queue>

namespace zub::text_files {
namespace {

/// For each piece, the positions of the episodes that cover it, in their order, then -1.
Grid<int> covering_episodes(std::span<const Episode> episodes, std::span<const int> boundaries) {
  const Index pieces = std::ssize(boundaries) - 1;
  if (episodes.empty() || pieces < 1) return Grid<int>(std::max<Index>(pieces, 0), 0);
  // The pieces of an episode: from the one that begins at its start to the last that begins before its end.
  const auto first_piece = [&](const Episode& episode) {
    return std::lower_bound(boundaries.begin(), boundaries.end(), episode.start) - boundaries.begin();
  };
  Array<int> count(pieces, 0);
  for (const Episode& episode : episodes) {
    for (Index i = first_piece(episode); i < pieces && boundaries[i] < episode.end; ++i) ++count[i];
  }
  Grid<int> covering(pieces, *std::max_element(count.begin(), count.end()), -1);
  std::fill(count.begin(), count.end(), 0);
  for (Index e = 0; e < std::ssize(episodes); ++e) {
    for (Index i = first_piece(episodes[e]); i < pieces && boundaries[i] < episodes[e].end; ++i) {
      covering(i, count[i]++) = static_cast<int>(e);
    }
  }
  return covering;
}

}  // namespace

Index overlap_levels(std::span<const Episode> episodes) {
  // The ends of the episodes that have begun, the earliest on top.
  std::priority_queue<int, std::vector<int>, std::greater<>> ends;
  Index most = 0;
  for (const Episode& episode : episodes) {
    if (episode.end <= episode.start) continue;  // covers nothing
    while (!ends.empty() && ends.top() <= episode.start) ends.pop();
    ends.push(episode.end);
    most = std::max<Index>(most, std::ssize(ends));
  }
  return most;
}

Coverage cover(std::span<const Episode> first, std::span<const Episode> second) {
  Coverage result;
  Array<int>& b = result.boundaries;
  for (const auto episodes : {first, second}) {
    for (const Episode& episode : episodes) {
      b.push_back(episode.start);
      b.push_back(episode.end);
    }
  }
  std::sort(b.begin(), b.end());
  b.erase(std::unique(b.begin(), b.end()), b.end());
  result.covering = {covering_episodes(first, b), covering_episodes(second, b)};
  result.records.assign(std::max<Index>(result.pieces(), 0), 1);
  for (const Grid<int>& covering : result.covering) {
    for (Index i = 0; i < covering.rows(); ++i) {
      Index n = 0;
      while (n < covering.cols() && covering(i, n) >= 0) ++n;
      result.records[i] = std::max<int>(result.records[i], static_cast<int>(n));
    }
  }
  return result;
}

}  // namespace zub::text_files
