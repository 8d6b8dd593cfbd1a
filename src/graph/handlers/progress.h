#pragma once

// The counters that long graph commands show on standard error.

#include <optional>
#include <string_view>

#include "base/array.h"

namespace zub::graphs {

/// A progress counter (`show_progress`), if it is `wanted`.
class ProgressLine {
 public:
  ProgressLine(std::string_view label, bool wanted);

  void show(Index count);

  /// Ends the line with the last count shown.
  void end() const;

 private:
  std::string_view label_;
  bool shown_;
  std::optional<Index> last_;  ///< the last count shown
};

/// Shows every `step`-th count of nodes of a large graph.
void n_info(Index count, Index step);

/// Ends that line, if it was shown.
void n_info_e();

}  // namespace zub::graphs
