// gcd: edge lists of complete and random graphs.

#include <set>

#include "graph/commands.h"
#include "graph/handlers/task.h"
#include "numeric/random.h"

namespace zub::graphs {
namespace {

enum class Kind { without_loops = 1, with_loops, random };

constexpr int default_nodes = 10;

/// Whether an edge list of `records` records may be written; if not, says so.
bool fits_in_edge_list(Index records, bool at_least = false) {
  return fits_in_file("edge list", records, at_least);
}

Node random_node(int nodes) { return std::min(static_cast<Node>(random1() * nodes), nodes - 1); }

/// How many of the `edges` leave each node.
Array<int> draw_degrees(int nodes, Index edges) {
  Array<int> degrees(nodes);
  while (edges > 0) {
    int& degree = degrees[random_node(nodes)];
    if (degree == nodes) continue;
    ++degree;
    --edges;
  }
  return degrees;
}

/// `count` different nodes.
std::set<Node> draw_targets(int nodes, int count) {
  std::set<Node> targets;
  for (Node node = 0; count == nodes && node < nodes; ++node) targets.insert(node);
  while (std::ssize(targets) < count) targets.insert(random_node(nodes));
  return targets;
}

void write_complete_graph(Records& out, int nodes, Kind kind) {
  for (Index from = 1; from <= nodes; ++from) {
    for (Index to = 1; to <= nodes; ++to) {
      if (from != to || kind == Kind::with_loops) out.integers(from, to, 1).end();
    }
  }
  // No edge leaves a single node without its loop, so it gets a row without an edge.
  if (nodes == 1 && kind == Kind::without_loops) out.integers(1, 1, -1).end();
}

/// Returns the number of nodes that no edge touches. A node that no edge leaves gets a row without an edge.
Index write_random_graph(Records& out, std::span<const int> degrees, Index edges) {
  constexpr int progress_step = 100;
  const int nodes = static_cast<int>(degrees.size());
  ProgressLine progress("Node", nodes > progress_step && edges > 0);
  Flags touched(nodes);
  for (Node from = 0; from < nodes; ++from) {
    if (degrees[from] == 0) out.integers(from + 1, from + 1, -1).end();
    for (const Node to : draw_targets(nodes, degrees[from])) {
      out.integers(from + 1, to + 1, 1).end();
      touched[from] = touched[to] = true;
    }
    if (from > 0 && from % progress_step == 0) progress.show(from);
  }
  progress.end();
  return std::ranges::count(touched, 0);
}

}  // namespace

Status gcd(Command& command) {
  const ParameterStore* pm = read_command(command, "Create unvalued graph.");
  if (!pm) return Status::failed;
  Kind kind = std::min(static_cast<Kind>(pm->PMOPT), Kind::random);
  if (kind == Kind::random && pm->PMM < 0) return fail("Error: m=%d not possible.\n", pm->PMM);
  const int nodes = positive_or(pm->PMN, default_nodes);
  const Index edges = pm->PMM;
  if (kind == Kind::random && edges >= cell_count(nodes, nodes)) kind = Kind::with_loops;

  Records out(*pm->PMFd, *pm);
  if (kind != Kind::random) {
    if (!fits_in_edge_list(cell_count(nodes, kind == Kind::with_loops ? nodes : nodes - 1)))
      return Status::failed;
    printf1("Graph with %d nodes, %s\n", nodes,
            kind == Kind::with_loops ? "complete, including loops." : "complete without loops.");
    write_complete_graph(out, nodes, kind);
    return out.report();
  }
  // A record for each edge and one for each node that no edge leaves: at least one for each node.
  if (!fits_in_edge_list(std::max<Index>(nodes, edges), true)) return Status::failed;
  const Array<int> degrees = draw_degrees(nodes, edges);
  if (!fits_in_edge_list(edges + std::ranges::count(degrees, 0))) return Status::failed;
  printf1("Graph with %d nodes, %d edges (randomly selected).\n", nodes, edges);
  const Index isolated = write_random_graph(out, degrees, edges);
  if (failed(out.report())) return Status::failed;
  if (edges > 0 && isolated > 0) printf1("Graph contains %d isolated nodes.\n", isolated);
  return Status::ok;
}

}  // namespace zub::graphs
