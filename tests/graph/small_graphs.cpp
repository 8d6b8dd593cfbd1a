/*
 * Generates small random graphs and answers questions about their paths by full enumeration, so
 * that tests have results to compare with that owe nothing to the algorithms under test. The
 * distances come from listing the simple paths and summing the values along each. The work grows
 * exponentially with the number of nodes, which must stay small.
 */
#include "small_graphs.h"

#include <random>

namespace zub::graphs {

void for_random_graphs(Direction direction, int max_nodes, const std::function<void(const Graph&)>& check) {
  // The default seed makes the sequence the same in every run, and the remainders below avoid the
  // standard distributions, whose results differ between libraries.
  std::mt19937 random;
  for (int trial = 0; trial < 300 && !testing::Test::HasFailure(); ++trial) {
    const int nodes = 1 + trial % max_nodes;
    // At 0 no edge passes the test below, at 10 every edge does.
    const unsigned density = random() % 11;
    Array<Edge> edges;
    testing::Message description;
    for (Node from = 0; from < nodes; ++from) {
      // Without direction each pair is drawn once, loops included.
      for (Node to = direction == Direction::directed ? 0 : from; to < nodes; ++to) {
        if (random() % 10 >= density) continue;
        edges.push_back({from, to, static_cast<double>(random() % 5)});
        description << from << "-" << to << ":" << edges.back().value << " ";
      }
    }
    SCOPED_TRACE(description << "among " << nodes);
    check(Graph(nodes, edges, direction));
  }
}

NodeLists subsets(Index nodes) {
  NodeLists result;
  // Bit i stands for node i: 5 gives {0, 2}.
  for (int bits = 1; bits < 1 << nodes; ++bits) {
    result.emplace_back();
    for (Node node = 0; node < nodes; ++node) {
      if (bits >> node & 1) result.back().push_back(node);
    }
  }
  return result;
}

NodeLists simple_paths(const Graph& graph, Node source) {
  NodeLists paths;
  NodeList path;
  const std::function<void(Node)> extend = [&](Node node) {
    path.push_back(node);
    for (const Arc& arc : graph.arcs(node)) {
      if (std::count(path.begin(), path.end(), arc.to) == 0) extend(arc.to);
    }
    // Stored after the recursion, so the arcs 0-1 and 1-2 give {0, 1, 2}, {0, 1}, {0}.
    paths.push_back(path);
    path.pop_back();
  };
  extend(source);
  return paths;
}

double path_value(const Graph& graph, const NodeList& path) {
  double sum = 0;
  for (std::size_t i = 1; i < path.size(); ++i) sum += graph.value(path[i - 1], path[i]);
  return sum;
}

std::vector<double> distances_from(const Graph& graph, Node source) {
  std::vector<double> distances(graph.size(), -1);
  for (const NodeList& path : simple_paths(graph, source)) {
    double& distance = distances[path.back()];
    if (distance < 0 || path_value(graph, path) < distance) distance = path_value(graph, path);
  }
  return distances;
}

}  // namespace zub::graphs
