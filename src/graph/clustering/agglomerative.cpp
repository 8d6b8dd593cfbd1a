/*
 * Clusters nodes from the bottom up. h_cls measures each pair once, and Agglomeration then merges
 * the closest two clusters until one is left, deriving new distances from old ones by the rule of
 * the linkage. Its state is a packed triangle of distances, the clusters still active, their
 * sizes, and the nearest later neighbour of each. h_cls_el and leaf_order need only the merges, in
 * the order in which they were made.
 */
#include "graph/clustering/agglomerative.h"

#include <utility>

#include "base/sorting.h"

namespace zub::graphs {
namespace {

/// A cluster as a third one sees it.
struct Side {
  double distance;
  double size;
};

/// The distance of a cluster of `size` nodes from the union of `a` and `b`, which were `between` apart.
double merged_distance(Linkage linkage, double size, Side a, Side b, double between) {
  const double both = a.size + b.size;
  const double average = (a.size * a.distance + b.size * b.distance) / both;
  switch (linkage) {
    case Linkage::single: return std::min(a.distance, b.distance);
    case Linkage::complete: return std::max(a.distance, b.distance);
    case Linkage::weighted_average: return (a.distance + b.distance) / 2;
    // Geometrically exact for squared distances. With points at 0 and 2 and a third at 4, a is 16,
    // b is 4 and between is 4: 10 - 1 = 9, the square of the distance from 4 to the midpoint 1.
    case Linkage::weighted_centroid: return (a.distance + b.distance) / 2 - between / 4;
    case Linkage::group_average: return average;
    case Linkage::centroid: return average - a.size * b.size * between / (both * both);
    case Linkage::ward: break;
  }
  // Ward's rule is the only one that uses the size of the third cluster. With three single nodes
  // and distances 16, 4 and 4 between, it gives (32 + 8 - 4) / 3 = 12.
  return ((size + a.size) * a.distance + (size + b.size) * b.distance - size * between) / (size + both);
}

// Between merges, each active cluster knows its nearest active successor, and the triangle is
// current for all active pairs. Cells of absorbed clusters are stale and not read again.
class Agglomeration {
 public:
  /// `triangle` holds the distances above the diagonal, row by row.
  Agglomeration(Index nodes, Array<float> triangle, Linkage linkage)
      : nodes_(nodes),
        triangle_(std::move(triangle)),
        linkage_(linkage),
        active_(identity_order(nodes)),
        sizes_(nodes, 1),
        nearest_(nodes) {
    for (const Node cluster : active_) find_nearest(cluster);
  }

  // Needs at least two active clusters. The first of them then has a successor and is a valid
  // candidate to begin with; the last has none and is skipped.
  Merge merge_closest() {
    Node i = active_.front();
    for (const Node cluster : active_) {
      if (nearest_[cluster].cluster != no_node && nearest_[cluster].distance <= nearest_[i].distance)
        i = cluster;
    }
    // Copied, because find_nearest(i) overwrites the entry before the result is returned. As
    // neighbours are sought only among successors, j is above i, and the survivor keeps the lowest
    // node.
    const auto [j, level] = nearest_[i];
    std::erase(active_, j);
    for (const Node k : active_) {
      if (k == i) continue;
      // Both old distances are read before the cell of k and i is overwritten, and the sizes must
      // still be those before the merge.
      const Side a{distance(k, i), sizes_[i]};
      const Side b{distance(k, j), sizes_[j]};
      distance(k, i) = static_cast<float>(merged_distance(linkage_, sizes_[k], a, b, level));
      update_nearest(k, i, j);
    }
    sizes_[i] += sizes_[j];
    find_nearest(i);
    return {i, j, level};
  }

 private:
  struct Nearest {
    Node cluster = no_node;
    float distance = 0;
  };

  float& distance(Index a, Index b) {
    if (a > b) std::swap(a, b);
    // Rows before a hold nodes - 1, nodes - 2, ... cells. With 4 nodes, the pair (1, 3) is at 4 -
    // 1 + 3 - 1 - 1 = 4, behind 01, 02, 03 and 12. The two clusters must differ.
    return triangle_[a * nodes_ - a * (a + 1) / 2 + b - a - 1];
  }

  /// The last of the nearest clusters behind `cluster`.
  void find_nearest(Node cluster) {
    Nearest best;
    for (auto other = std::ranges::upper_bound(active_, cluster); other != active_.end(); ++other) {
      const float apart = distance(cluster, *other);
      if (best.cluster == no_node || apart <= best.distance) best = {*other, apart};
    }
    nearest_[cluster] = best;
  }

  /// Keeps the nearest cluster of `k` right after `j` has gone into `i`.
  void update_nearest(Node k, Node i, Node j) {
    Nearest& nearest = nearest_[k];
    const float apart = distance(k, i);
    // A union at least as near as the old neighbour is taken over directly, and ties go to the
    // later cluster as in find_nearest. Otherwise a scan is needed only if the old neighbour was
    // i, now farther away, or j, now gone.
    if (k < i && (apart < nearest.distance || (apart == nearest.distance && i >= nearest.cluster))) {
      nearest = {i, apart};
    } else if (nearest.cluster == i || nearest.cluster == j) {
      find_nearest(k);
    }
  }

  Index nodes_;
  Array<float> triangle_;
  Linkage linkage_;
  Nodes active_;  ///< in ascending order
  Array<double> sizes_;
  Array<Nearest> nearest_;
};

}  // namespace

std::optional<Array<Merge>> h_cls(Index nodes, const std::function<double(Node, Node)>& distance,
                                  Linkage linkage) {
  Array<float> triangle;
  triangle.reserve(cell_count(nodes, nodes - 1) / 2);
  for (Node i = 0; i < nodes; ++i) {
    for (Node j = i + 1; j < nodes; ++j) {
      const double value = distance(i, j);
      if (!is_edge(value)) return std::nullopt;
      triangle.push_back(static_cast<float>(value));
    }
  }
  Agglomeration clusters(nodes, std::move(triangle), linkage);
  Array<Merge> merges(nodes - 1);
  for (Merge& merge : merges) merge = clusters.merge_closest();
  return merges;
}

// Merge m forms the cluster with id nodes + m; single nodes have level 0. Merges (0, 1) at 2 and
// (0, 2) at 5 give edges 0-3 and 1-3 of length 2, then 2-4 of length 5 and 3-4 of length 3.
Array<TreeElement> h_cls_el(std::span<const Merge> merges) {
  Order ids = identity_order(std::ssize(merges) + 1);  // of the cluster that goes by each node
  Array<double> levels(ids.size());                    // by id
  Array<TreeElement> elements;
  for (const Merge& merge : merges) {
    const auto parent = static_cast<int>(levels.size());
    const auto [first, second] = std::minmax({ids[merge.survivor], ids[merge.absorbed]});
    for (const int child : {first, second}) elements.push_back({child, parent, merge.level - levels[child]});
    ids[merge.survivor] = parent;
    levels.push_back(merge.level);
  }
  return elements;
}

// Undoes the merges from the last to the first, linking each absorbed part right behind its
// survivor. Merges (0, 2), (1, 3), (0, 1) give first 0 1, then 0 1 3, then 0 2 1 3.
Nodes leaf_order(std::span<const Merge> merges) {
  Nodes next(merges.size() + 1, no_node);
  for (auto merge = merges.rbegin(); merge != merges.rend(); ++merge) {
    next[merge->absorbed] = std::exchange(next[merge->survivor], merge->absorbed);
  }
  Nodes order;
  // Node 0 is the lowest of all and is never absorbed, so it heads the chain.
  for (Node node = 0; node != no_node; node = next[node]) order.push_back(node);
  return order;
}

}  // namespace zub::graphs
