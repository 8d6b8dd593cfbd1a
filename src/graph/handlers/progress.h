#pragma once

// The counters that long graph commands show on standard error.

#include <string_view>

#include "base/array.h"

namespace zub::graphs {

/// A counter that overwrites itself, if it is `wanted` and the output level shows progress.
class ProgressLine {
 public:
  ProgressLine(std::string_view label, bool wanted);

  void show(Index count) const;

  /// Ends the line.
  void end() const;

 private:
  std::string_view label_;
  bool shown_;
};

/// Shows every `step`-th count of nodes of a large graph.
void n_info(Index count, Index step);

/// Ends that line, whether it was shown or not.
void n_info_e();

}  // namespace zub::graphs
