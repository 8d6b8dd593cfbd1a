#pragma once

// Positions for the nodes of a rooted tree whose edge values are lengths.

#include <optional>

#include "graph/core/positions.h"
#include "graph/trees/rooted_tree.h"

namespace zub::graphs {

/// The root at the origin, and the leaves in all directions around it.
Positions radial_layout(const TreeData& tree);

/// The leaves side by side along x, and the distance from the root as y.
Positions hierarchical_layout(const TreeData& tree);

/// A path with the most edges through the root lies on the x axis, and the rest branches off above and below.
/// Impossible unless the root has two children.
std::optional<Positions> axial_layout(const TreeData& tree);

}  // namespace zub::graphs
