// gtcl, gsort, gdcyc and gsp: closure, order, directed cycles and shortest paths.

#include "graph/commands.h"
#include "graph/handlers/task.h"
#include "graph/paths/directed_cycles.h"
#include "graph/paths/shortest_paths.h"
#include "graph/paths/topological_sort.h"

namespace zub::graphs {
namespace {

/// The options of gsp.
enum class DistanceLayout { reached_nodes = 1, labelled_rows, matrix };

// Each record has the index and number of a node, then one bit for each column of the closure.
void write_closure(Records& out, const Grid<std::uint8_t>& closure) {
  for (Node node = 0; node < closure.rows(); ++node) {
    out.node(node);
    for (const bool reached : closure.row(node)) out.bit(reached);
    out.end();
  }
}

void write_distances(Records& out, const Grid<float>& distances) {
  for (Node node = 0; node < distances.rows(); ++node) {
    out.node(node);
    for (const float distance : distances.row(node)) out.real(distance);
    out.end();
  }
}

// Writes edges by the rank of their start, then of their end. With the order 2, 0, 1 the ranks are
// 2, 3, 1, so the edges 0-1, 2-1 and 2-0 come out as 2-0 (1,2), 2-1 (1,3) and 0-1 (2,3).
void write_edges_by_rank(Records& out, const Graph& graph, NodeSpan order, const Array<int>& ranks) {
  for (const Node node : order) {
    // Sorts a copy, as the graph is const. The sort is stable, so parallel edges keep their order.
    Array<Arc> arcs(graph.arcs(node).begin(), graph.arcs(node).end());
    std::ranges::stable_sort(arcs, {}, [&](const Arc& arc) { return ranks[arc.to]; });
    for (const auto [to, value] : arcs)
      out.integers(ranks[node], ranks[to]).number(node).number(to).real(value).end();
  }
}

}  // namespace

Status gtcl(Command& command) {
  auto task = start_task(command, "Transitive closure.", any_graph);
  if (!task) return Status::failed;
  // A valued graph gets distances in place of the bits for reached or not.
  if (task->data.is_valued()) {
    write_distances(task->out, distance_matrix(task->graph()));
  } else {
    write_closure(task->out, transitive_closure(task->graph()));
  }
  return task->out.report();
}

Status gsort(Command& command) {
  auto task = start_task(command, "Topological sort.", directed_edge_list);
  if (!task) return Status::failed;
  const Graph graph = task->rows();
  const auto order = topological_order(graph);
  // A cycle is a valid finding here, not an error: the command ends with ok, before anything is
  // written to the file.
  if (!order) {
    printf1("Sort not completed. There is at least one cycle or loop.\n");
    return Status::ok;
  }

  Array<int> ranks(graph.size());
  int rank = 0;
  // Inverts the order: the node at its first place gets rank 1.
  for (const Node node : *order) ranks[node] = ++rank;
  if (task->pm.PMOPT == 1) {
    for (Node node = 0; node < graph.size(); ++node) task->out.node(node).integers(ranks[node]).end();
  } else {
    write_edges_by_rank(task->out, graph, *order, ranks);
  }
  return task->out.report();
}

Status gdcyc(Command& command) {
  auto task = start_task(command, "Cycles in digraphs.", directed_edge_list);
  if (!task) return Status::failed;
  const ParameterStore& pm = task->pm;
  const Graph graph = task->graph();

  Index cycles = 0;
  // Starts at the node count, which no cycle without repeated nodes can exceed, so the first cycle
  // sets a true minimum. Without cycles the value means nothing and is not printed.
  Index shortest = graph.size();
  Index longest = 0;
  const NodesVisitor write_cycle = [&](NodeSpan cycle) {
    ++cycles;
    shortest = std::min(shortest, std::ssize(cycle));
    longest = std::max(longest, std::ssize(cycle));
    task->out.list(cycle, task->option(ListLayout::record_per_node),
                   [&] { task->out.integers(cycles, cycle.size()); });
  };
  CycleSearch search(graph,
                     {.length = positive_or(pm.PMMax, INTMAX), .branches = positive_or(pm.PMNS, INTMAX)});
  ProgressLine progress("Node", graph.size() >= 1000);
  for (Node start = 0; start < graph.size(); ++start) {
    if (!search.cycles_from(start, write_cycle)) return fail("Error: insufficient storage length.\n");
    progress.show(start + 1);
  }
  progress.end();

  printf1("Number of cycles: %d\n", cycles);
  if (cycles > 0) {
    printf1("Min length of cycles: %d\n", shortest);
    printf1("Max length of cycles: %d\n", longest);
  }
  return task->out.report();
}

Status gsp(Command& command) {
  auto task = start_task(command, "Shortest paths.", any_edge_list);
  if (!task) return Status::failed;
  const DistanceLayout layout = task->option(DistanceLayout::matrix);
  const Graph graph = task->graph();
  // One search object serves all sources. Its distances belong to the latest g_sp1 call, so each
  // row is written before the next source starts.
  ShortestPaths paths(graph);
  for (Node source = 0; source < graph.size(); ++source) {
    const NodeSpan reached = paths.g_sp1(source);
    // The matrix layout has bare numbers, without the index and number of the source in front.
    if (layout != DistanceLayout::matrix) task->out.node(source);
    if (layout == DistanceLayout::reached_nodes) {
      // Drops the first reached node, the source itself, and puts the rest in index order rather
      // than in the order in which they were reached.
      for (const Node node : sorted(reached.subspan(1))) task->out.number(node).real(paths.distances()[node]);
    } else {
      task->out.reals(paths.distances());
    }
    task->out.end();
  }
  return task->out.report();
}

}  // namespace zub::graphs
