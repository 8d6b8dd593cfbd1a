#pragma once

// The cycles of a connected undirected graph without loops.

#include "base/matrix.h"
#include "graph/core/graph.h"

namespace zub::graphs {

/// A spanning tree and the other edges, its chords, each of which closes one fundamental cycle (Paton 1969).
class CycleBasis {
 public:
  explicit CycleBasis(const Graph& graph);

  /// The number of fundamental cycles.
  Index size() const { return std::ssize(chords_); }
  std::span<const Edge> chords() const { return chords_; }

  /// The way through the tree from one end of a chord to the other.
  Nodes cycle(Index chord) const;
  Lists<Node> cycles() const;

 private:
  Nodes parents_;
  Array<int> depths_;
  Array<Edge> chords_;
};

/// The largest basis that `all_cycles` takes; it may yield nearly 2^30 cycles.
inline constexpr Index max_fundamental_cycles = 30;

/// Every cycle, in the order in which Gibbs' method (1969) derives them from the basis. They are found by a
/// search and then sorted, so the cost follows their number and not that of the sums of fundamental cycles.
Lists<Node> all_cycles(const Graph& graph, const CycleBasis& basis);

/// A row for each cycle and a column for each of the `undirected_edges`: 1 where the cycle uses the edge.
Grid<std::uint8_t> incidence(const Lists<Node>& cycles, std::span<const Edge> edges);

}  // namespace zub::graphs
