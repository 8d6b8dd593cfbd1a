#pragma once

// The maximal cliques of an undirected graph without loops. Their number can grow exponentially.

#include "graph/core/graph.h"

namespace zub::graphs {

/// Receives a clique, and tells whether the search is to go on.
using CliqueVisitor = std::function<bool(NodeSpan)>;

/// Shows `visit` each maximal clique of at least `min_size` nodes; false if it stopped the search. The method
/// of Bron and Kerbosch (1973), version 2.
bool g_cliq(const Graph& graph, Index min_size, const CliqueVisitor& visit);

/// The same cliques, for a `min_size` of 3 or more, by the decomposition of Harary and Ross (1957).
bool g_cliq_2(const Graph& graph, Index min_size, const CliqueVisitor& visit);

}  // namespace zub::graphs
