#pragma once

// Positions in the plane whose distances come close to the values of an undirected graph. Node 0 stays at the
// origin.

#include <optional>

#include "graph/core/graph.h"
#include "graph/core/positions.h"
#include "numeric/minimise/settings.h"

namespace zub::graphs {

/// Start positions for a graph of several nodes; nothing unless it is connected.
std::optional<Positions> gpro_sval(const Graph& graph);

struct Configuration {
  Positions positions;
  double MDSFN = 0;     ///< the stress: sqrt(sum (distance - value)^2 / sum distance^2) over the edges
  int MDSIter = 0;      ///< iterations
  Index MDSFCalls = 0;  ///< evaluations of the stress
};

/// The end of an iteration.
struct ConfigurationProgress {
  int iteration;
  double stress;
  double step_length;
  Index evaluations;
};

/// Minimises the stress by a direct search; nothing if it overflows.
std::optional<Configuration> gpro_min(std::span<const Edge> edges, const Positions& start,
                                      const MinimiserSettings& settings,
                                      const std::function<void(const ConfigurationProgress&)>& on_iteration);

}  // namespace zub::graphs
