/*
 * Enumerates paths with an explicit stack and summarises the values and lengths seen. Each step
 * keeps the edges still untried and the sum so far, and retreating from a node frees it for other
 * paths.
 */
#include "graph/paths/simple_paths.h"

#include <cmath>

#include "base/constants.h"

namespace zub::graphs {

bool for_each_path(const Graph& graph, Node source, Node target, const PathVisitor& visit) {
  struct Step {
    std::span<const Arc> untried;
    double value;  ///< of the path up to here
  };
  Nodes path{source};
  Array<Step> steps{{graph.arcs(source), 0}};
  Flags on_path(graph.size());
  on_path[source] = true;
  while (!path.empty()) {
    Step& step = steps.back();
    if (step.untried.empty()) {
      on_path[path.back()] = false;
      path.pop_back();
      steps.pop_back();
      continue;
    }
    const Arc arc = step.untried.front();
    step.untried = step.untried.subspan(1);
    if (on_path[arc.to]) continue;
    const double value = step.value + arc.value;
    path.push_back(arc.to);
    // The target is shown and dropped at once, without a step or a mark, so that path and steps
    // stay equally long and no path runs on through it.
    if (arc.to == target) {
      if (!visit(path, value)) return false;
      path.pop_back();
    } else {
      on_path[arc.to] = true;
      steps.push_back({graph.arcs(arc.to), value});
    }
  }
  return true;
}

void PathSummary::add(NodeSpan path, double value) {
  const Index length = std::ssize(path) - 1;
  const bool first = ++GSCON_NP == 1;
  // The exact test comes first because the difference of two equal infinities is not a number.
  const auto equals = [&](double extreme) { return value == extreme || std::abs(value - extreme) <= EPSI1; };

  // Only a clearly lower value restarts the counts, passes included: the values 5, 3, 3 leave two
  // minimal paths.
  if (first || (!equals(GSCON_MINVAL) && value < GSCON_MINVAL)) {
    GSCON_MINVAL = value;
    GSCON_MINLEN = length;
    GSCON_NSP = 0;
    std::ranges::fill(passes, 0);
  }
  if (equals(GSCON_MINVAL)) {
    GSCON_MINLEN = std::min(GSCON_MINLEN, length);
    ++GSCON_NSP;
    for (const Node node : inner_nodes(path)) ++passes[node];
  }

  if (first || (!equals(GSCON_MAXVAL) && value > GSCON_MAXVAL)) {
    GSCON_MAXVAL = value;
    GSCON_MAXLEN = length;
  }
  if (equals(GSCON_MAXVAL)) GSCON_MAXLEN = std::max(GSCON_MAXLEN, length);
}

}  // namespace zub::graphs
