/*
 * Reads the nodes or node pairs that a user lists in an if= file and turns their external numbers
 * into internal nodes, dropping numbers that belong to no node. `g_getnd` marks nodes in flags, so
 * repeated lines count once and the result is ascending, while `g_getne` keeps the order and any
 * repeated pairs. Without a file `g_getnd` returns all nodes, but `g_getne` reads from it at once,
 * so its caller must make sure that it is there.
 */
#include "graph/handlers/node_files.h"

#include "base/scanner.h"
#include "base/sorting.h"

namespace zub::graphs {

std::optional<Nodes> g_getnd(const Task& task, EmptyFile empty) {
  Nodes nodes = identity_order(task.data.GD_NP);
  if (!task.pm.PMF2d) return nodes;
  Flags listed(nodes.size());
  while (const auto line = task.pm.PMF2d->read_line()) {
    const Node node = task.data.gdd_fndni(Scanner(*line).integer().value_or(0));
    if (node != no_node) listed[node] = true;
  }
  // Must come before the erasing below, which would leave nothing to return.
  if (empty == EmptyFile::all_nodes && std::ranges::count(listed, 1) == 0) return nodes;

  std::erase_if(nodes, [&](Node node) { return !listed[node]; });
  printf1("Number of input nodes: %d\n", nodes.size());
  if (nodes.empty()) return std::nullopt;
  return nodes;
}

std::optional<Array<Edge>> g_getne(const Task& task, Index max) {
  Array<Edge> pairs;
  while (const auto line = task.pm.PMF2d->read_line()) {
    Scanner scan(*line);
    const int first = scan.integer().value_or(0);
    const int second = scan.integer().value_or(0);
    if (std::min(first, second) < 1 || std::max(first, second) > task.data.GD_NDMAX()) continue;
    // The limit is tested before the pair is added, so exactly `max` pairs are still accepted.
    if (std::ssize(pairs) == max)
      return fail("Error: exceeded maximal number of edges for input (%d).\n", max);
    const Edge pair{task.data.gdd_fndni(first), task.data.gdd_fndni(second)};
    if (pair.from != no_node && pair.to != no_node) pairs.push_back(pair);
  }
  return pairs;
}

}  // namespace zub::graphs
