#pragma once

// Sequential agglomerative hierarchical clustering, in single precision.

#include <optional>

#include "graph/core/graph.h"

namespace zub::graphs {

/// The update rules of Lance and Williams (1967); numbered as in the option of hcls.
enum class Linkage {
  single = 1,
  complete,
  weighted_average,
  weighted_centroid,
  group_average,
  centroid,
  ward
};

/// One step. A cluster goes by its lowest node.
struct Merge {
  Node survivor;
  Node absorbed;
  float level;
};

/// The `nodes` - 1 merges; nothing if a `distance(i, j)`, i < j, is no edge. Of equally close pairs the last
/// is merged. Each cluster remembers its nearest successor, which makes the time about quadratic.
std::optional<Array<Merge>> h_cls(Index nodes, const std::function<double(Node, Node)>& distance,
                                  Linkage linkage);

/// An edge of the tree of clusters. Nodes count from 0, and the clusters formed follow them in order.
struct TreeElement {
  Index child;
  Index parent;
  double length;  ///< the difference of their levels
};

/// The tree as a list of edges, two for each merge.
Array<TreeElement> h_cls_el(std::span<const Merge> merges);

/// The nodes in an order in which the dendrogram has no crossings.
Nodes leaf_order(std::span<const Merge> merges);

}  // namespace zub::graphs
