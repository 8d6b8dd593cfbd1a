#pragma once

#include "graph/core/graph.h"

namespace zub::graphs {

/// Whether node 0 of one graph has to become node 0 of the other.
enum class Roots { matched, free };

/// Whether two connected undirected graphs without loops differ only in the numbering of their nodes. By
/// backtracking, which is quick unless the graphs are large and very regular.
bool isomorphic(const Graph& first, const Graph& second, Roots roots);

}  // namespace zub::graphs
