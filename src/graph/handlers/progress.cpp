/*
 * Shows node or component counts while a command runs, and ends the line with the last count
 * shown. ProgressLine keeps that count in the object, while n_info and n_info_e share it through a
 * variable of this file.
 */
#include "graph/handlers/progress.h"

#include "base/output.h"
#include "graph/definition/graph_data.h"

namespace zub::graphs {

namespace {

/// The count of nodes that `n_info` showed last.
std::optional<Index> last_node_shown;

}  // namespace

ProgressLine::ProgressLine(std::string_view label, bool wanted)
    : label_(label), shown_(wanted && shows_progress()) {}

void ProgressLine::show(Index count) {
  if (!shown_) return;
  show_progress(label_, count, false);
  last_ = count;
}

void ProgressLine::end() const {
  if (shown_ && last_) show_progress(label_, *last_, true);
}

void n_info(Index count, Index step) {
  constexpr int large_graph = 500;
  // A graph of 500 nodes shows nothing, one of 501 does. The step must not be 0, and a current
  // graph must exist.
  if (count <= 0 || count % step != 0 || current_graph()->GD_NP <= large_graph || !shows_progress()) return;
  show_progress("Node", count, false);
  last_node_shown = count;
}

void n_info_e() {
  if (last_node_shown) show_progress("Node", *last_node_shown, true);
  last_node_shown.reset();
}

}  // namespace zub::graphs
