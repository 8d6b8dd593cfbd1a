#pragma once

// Divisive hierarchical clustering of an undirected graph whose values are distances. Cluster 1 holds all
// nodes, and the two halves of each split take the next ids.

#include "graph/core/graph.h"

namespace zub::graphs {

struct Cluster {
  Index id;
  Index parent;         ///< the id of the cluster that it is a half of; 0 for cluster 1
  Nodes members;        ///< in ascending order
  double diameter = 0;  ///< the largest value between two members; 0 without an edge

  Index size() const { return std::ssize(members); }
};

/// Receives a cluster, and its two halves or none.
using SplitVisitor = std::function<void(const Cluster&, std::span<const Cluster> halves)>;

/// Splits each cluster of more than `min_size` nodes between the two members that are farthest apart, and
/// shows `visit` all clusters in the order of their ids. A missing edge is farther than any value.
void h_cld1(const Graph& graph, Index min_size, const SplitVisitor& visit);

/// Splits, at most `max_splits` times, the cluster of largest diameter so that the larger diameter of the
/// halves is least: by two-colouring a maximum spanning forest (Guenoche, Hansen and Jaumard 1991). Shows
/// `visit` the splits as they are made, then the clusters that remain in the order of their ids.
void h_cld2(const Graph& graph, Index max_splits, const SplitVisitor& visit);

}  // namespace zub::graphs
