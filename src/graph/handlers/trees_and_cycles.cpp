// gnst and gcyc: the spanning trees and the cycles of each component.

#include "base/sorting.h"
#include "graph/commands.h"
#include "graph/connectivity/all_spanning_trees.h"
#include "graph/connectivity/undirected_cycles.h"
#include "graph/handlers/task.h"

namespace zub::graphs {
namespace {

/// A component as a graph of its own, whose nodes are the positions in `members`.
struct Part {
  // Counts from 1, as it is printed.
  Index number;
  // A view into the lists held by report_components, valid only while that function runs. Position
  // p in the part is node members[p] of the whole graph.
  NodeSpan members;
  Graph graph;
};

/// Lets `report` print a line of the table for each component, then ends the command.
Status report_components(Task& task, bool with_progress, const std::function<Status(const Part&)>& report) {
  const Graph graph = task.graph();
  const Lists<Node> members = find_components(graph).members;
  ProgressLine progress("Component", with_progress);
  for (Index i = 0; i < members.size(); ++i) {
    progress.show(i + 1);
    if (failed(report({i + 1, members[i], induced(graph, members[i])}))) return Status::failed;
  }
  progress.end();
  newline();
  return task.out.report();
}

void write_parents(Records& out, const Part& part, Index tree, NodeSpan parents) {
  // Position 0 is the root of the tree and has no parent, so a literal 0 fills its place. The
  // other entries are positions in the part and go through `members` to become nodes. With members
  // 4, 7, 9 and parents 0 and 1 for the last two, the record names nodes 4 and 7.
  out.integers(part.number, tree, 0).numbers(gather(part.members, parents.subspan(1))).end();
}

void write_tree_edges(Records& out, const Part& part, Index tree, NodeSpan parents) {
  // Starts at 1 to pass over the root. Each other position stands for the edge to its parent, so a
  // tree of n nodes gives n - 1 records.
  for (Index position = 1; position < std::ssize(parents); ++position) {
    out.integers(part.number, tree, parents.size() - 1, position);
    out.number(part.members[position]).number(part.members[parents[position]]).end();
  }
}

/// The options of gcyc.
enum class CycleReport { fundamental_nodes = 1, fundamental_by_edge, all_by_edge, all_by_cycle };

/// A record for each edge, with a bit for each row of `cycles`.
void write_edges(Records& out, const Part& part, std::span<const Edge> edges,
                 const Grid<std::uint8_t>& cycles) {
  for (Index edge = 0; edge < std::ssize(edges); ++edge) {
    out.integers(part.number, edge + 1)
        .number(part.members[edges[edge].from])
        .number(part.members[edges[edge].to]);
    for (Index cycle = 0; cycle < cycles.rows(); ++cycle) out.bit(cycles(cycle, edge));
    out.end();
  }
}

void write_incidence(Records& out, const Part& part, const Lists<Node>& cycles, CycleReport report) {
  // Without cycles nothing is written, not even the list of edges.
  if (cycles.size() == 0) return;
  const Array<Edge> edges = undirected_edges(part.graph);
  const Grid<std::uint8_t> table = incidence(cycles, edges);
  if (report != CycleReport::all_by_cycle) return write_edges(out, part, edges, table);
  // The empty grid has no rows, so this writes the bare edges. They explain the columns of the
  // records that follow: bit k of a cycle belongs to edge k of this list.
  write_edges(out, part, edges, {});
  for (Index cycle = 0; cycle < table.rows(); ++cycle) {
    out.integers(part.number, cycle + 1);
    for (const bool used : table.row(cycle)) out.bit(used);
    out.end();
  }
}

Status report_cycles(Records& out, const Part& part, CycleReport report) {
  const CycleBasis basis(part.graph);
  // Stays 0 in the fundamental reports, which do not derive further cycles, and is printed as such
  // in the table.
  Index GSCON_NP = 0;  // the number of derived cycles
  if (report == CycleReport::fundamental_nodes) {
    for (Index i = 0; i < basis.size(); ++i)
      out.integers(part.number, i + 1).numbers(gather(part.members, basis.cycle(i))).end();
  } else if (report == CycleReport::fundamental_by_edge) {
    write_incidence(out, part, basis.cycles(), report);
  } else {
    // Has to come before all_cycles, because the combinations double with each fundamental cycle:
    // 10 of them already allow 1023.
    if (basis.size() > max_fundamental_cycles)
      return fail("Error: too many fundamental cycles (%d).\n", basis.size());
    const Lists<Node> cycles = all_cycles(part.graph, basis);
    GSCON_NP = cycles.size();
    write_incidence(out, part, cycles, report);
  }
  // Each undirected edge is stored as two arcs, hence the halved count.
  printf1("%6d %9d %6d  %8d   %10d\n", part.number, part.graph.size(), part.graph.arc_count() / 2,
          basis.size(), GSCON_NP);
  return Status::ok;
}

}  // namespace

Status gnst(Command& command) {
  auto task = start_task(command, "Enumeration of spanning trees.", undirected_graph);
  if (!task) return Status::failed;
  // Both writers have the same signature, so the choice is made once and holds for all components.
  const auto write_tree = task->pm.PMOPT == 1 ? write_parents : write_tree_edges;
  printf1("\nComponent  nodes    trees\n");
  return report_components(*task, task->data.GD_NP > 10, [&](const Part& part) {
    Index trees = 0;
    // A single node has no edges to choose from. It is listed with 0 trees and writes no record.
    if (part.graph.size() > 1) {
      // The count is raised before the tree is written, so trees are numbered from 1 within each
      // component.
      for_each_spanning_tree(part.graph,
                             [&](NodeSpan parents) { write_tree(task->out, part, ++trees, parents); });
    }
    printf1("%6d %9d %8d\n", part.number, part.graph.size(), trees);
    return Status::ok;
  });
}

Status gcyc(Command& command) {
  auto task = start_task(command, "Cycles in undirected graphs.", undirected_edge_list);
  if (!task) return Status::failed;
  printf1("\nComponent  nodes  edges  fund cycles  all cycles\n");
  return report_components(*task, task->data.GD_NP > 50, [&](const Part& part) {
    // Numbers above 4 mean all_by_cycle.
    return report_cycles(task->out, part, task->option(CycleReport::all_by_cycle));
  });
}

}  // namespace zub::graphs
