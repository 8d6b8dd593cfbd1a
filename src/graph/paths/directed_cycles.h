#pragma once

#include "base/constants.h"
#include "graph/core/graph.h"

namespace zub::graphs {

struct CycleLimits {
  Index length = INTMAX;    ///< longer cycles are left out
  Index branches = INTMAX;  ///< the search gives up when it has tried more successors of one node of its path
};

/// Finds the elementary cycles of a directed graph in the order of Tiernan's search (1970), where a cycle
/// follows those that extend its path. Strong components and Johnson's blocking (1975) keep it out of dead
/// ends, so that without a limit on the length a cycle costs linear time at most.
class CycleSearch {
 public:
  CycleSearch(const Graph& graph, CycleLimits limits);

  /// Shows `visit` the cycles whose lowest node is `start`; false when it has to give up. The starts must
  /// ascend from call to call.
  bool cycles_from(Node start, const NodesVisitor& visit);

 private:
  enum class State : std::uint8_t { free, on_path, blocked };

  struct Step {
    std::span<const Arc> untried;
    Index branches = 0;
    bool fruitful = false;  ///< a cycle leads, or may lead, through the node
  };

  void enter(Node node);
  void advance();
  void retreat(const NodesVisitor& visit);
  void unblock(Node node);

  const Graph& graph_;
  Graph backward_;
  CycleLimits limits_;
  Nodes component_;  ///< the strong components, as of some earlier start
  Index work_ = 0;   ///< edges tried since then
  Array<State> states_;
  Nodes path_;
  Array<Step> steps_;  ///< one for each node of the path
  Nodes entered_;      ///< the nodes that the search from this start has entered, each once
  Flags was_entered_;
};

}  // namespace zub::graphs
