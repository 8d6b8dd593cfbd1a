#include "graph/groups/isomorphism.h"

#include "graph/core/search.h"

namespace zub::graphs {
namespace {

/// Maps the nodes of the first graph in depth-first order, each to a neighbour of its parent's image.
///
/// A completed subtree of the search is joined to nothing but its ancestors, so all ways to map it are
/// equally good for the rest. When a node finds no image, it is therefore its parent that has to move.
class Matching {
 public:
  Matching(const Graph& first, const Graph& second)
      : first_(first),
        second_(second),
        search_(first),
        order_(search_.u_visit(0)),
        images_(first.size(), no_node),
        tried_(first.size()),
        taken_(first.size()) {}

  /// Whether there is an isomorphism that takes node 0 to `root`. After a failure another root may be tried.
  bool extends(Node root) {
    if (!fits(0, root)) return false;
    map(0, root);
    while (mapped_ < first_.size()) {
      const Node node = order_[mapped_];
      if (map_to_next_candidate(node)) continue;
      const Node parent = search_.parent(node).to;
      while (images_[parent] != no_node) unmap_last();
      if (parent == 0) return false;
    }
    return true;
  }

 private:
  bool map_to_next_candidate(Node node) {
    const auto candidates = second_.arcs(images_[search_.parent(node).to]);
    while (tried_[node] < std::ssize(candidates)) {
      const Node image = candidates[tried_[node]++].to;
      if (!fits(node, image)) continue;
      map(node, image);
      return true;
    }
    return false;
  }

  /// Whether `image` is free and has the degree of `node` and the same edges to what is mapped.
  bool fits(Node node, Node image) const {
    if (taken_[image] || first_.degree(node) != second_.degree(image)) return false;
    Index mapped_neighbours = 0;
    for (const Arc& arc : first_.arcs(node)) {
      if (images_[arc.to] == no_node) continue;
      if (!second_.joins(image, images_[arc.to])) return false;
      ++mapped_neighbours;
    }
    return mapped_neighbours ==
           std::ranges::count_if(second_.arcs(image), [&](const Arc& arc) { return taken_[arc.to]; });
  }

  void map(Node node, Node image) {
    images_[node] = image;
    taken_[image] = true;
    if (++mapped_ < first_.size()) tried_[order_[mapped_]] = 0;
  }

  void unmap_last() {
    Node& image = images_[order_[--mapped_]];
    taken_[image] = false;
    image = no_node;
  }

  const Graph& first_;
  const Graph& second_;
  DepthFirstSearch search_;
  NodeSpan order_;
  Index mapped_ = 0;  ///< how many nodes of the order have an image
  Nodes images_;
  Array<Index> tried_;  ///< how many of its candidates each node has tried
  Flags taken_;
};

}  // namespace

bool isomorphic(const Graph& first, const Graph& second, Roots roots) {
  if (first.size() != second.size()) return false;
  Matching matching(first, second);
  const Index candidates = roots == Roots::matched ? 1 : second.size();
  for (Node root = 0; root < candidates; ++root) {
    if (matching.extends(root)) return true;
  }
  return false;
}

}  // namespace zub::graphs
