#include "graph/handlers/progress.h"

#include "base/output.h"
#include "graph/definition/graph_data.h"

namespace zub::graphs {

ProgressLine::ProgressLine(std::string_view label, bool wanted)
    : label_(label), shown_(wanted && shows_progress()) {}

void ProgressLine::show(Index count) const {
  if (shown_) printfe("%s: %7d     \r", label_, count);
}

void ProgressLine::end() const {
  if (shown_) printfe("\n");
}

void n_info(Index count, Index step) {
  constexpr int large_graph = 500;
  if (count > 0 && count % step == 0) ProgressLine("Node", current_graph()->GD_NP > large_graph).show(count);
}

void n_info_e() { printfe("\n"); }

}  // namespace zub::graphs
