// becl: the rows and columns of the table of values in an order that brings large values together.

#include "graph/clustering/bond_energy.h"

#include "graph/commands.h"
#include "graph/handlers/task.h"

namespace zub::graphs {
namespace {

/// What is permuted; numbered as in alg=.
enum class Lines { columns = 1, rows, both };

// Looked up by the Lines value, so the entries have to stay in the order of its enumerators.
constexpr std::string_view line_names[] = {"column", "row", "row and column"};

/// The options of becl.
enum class Report { order = 1, edges, below_diagonal, matrix, labelled_matrix };

// Turns the node numbers in PMCN, counted from 1, into positions counted from 0. Numbers outside 1
// to `nodes` are dropped without a message: with 5 nodes, the list 0, 3, 9 leaves only position 2.
Nodes read_starts(const ParameterStore& pm, Index nodes) {
  Nodes starts;
  for (const int index : pm.PMCN) {
    if (index >= 1 && index <= nodes) starts.push_back(index - 1);
  }
  // best_ordering needs at least one start, or it would have no ordering to return, so the first
  // node stands in for an empty list.
  if (starts.empty()) starts.push_back(0);
  return starts;
}

/// Tries each start, and prints the table of the best criteria.
Nodes best_ordering(const Graph& graph, NodeSpan starts, Lines lines, Goal goal) {
  Array<Matrix> tables;
  if (lines != Lines::rows) tables.push_back(column_bonds(graph));
  // Reversing the arcs turns rows into columns, so one routine serves both cases. With Lines::both
  // there are two tables, and each start is tried on both.
  if (lines != Lines::columns) tables.push_back(column_bonds(reversed(graph)));

  printf1("\nStarting node  final BE criterion\n");
  BondOrdering best;
  Node best_start = no_node;
  for (const Node start : starts) {
    for (const Matrix& bonds : tables) {
      BondOrdering ordering = be_cl1(bonds, start, goal);
      // While best_start is still no_node, `best` holds no real criterion to compare with, so the
      // first ordering is taken whatever its value.
      if (best_start != no_node && !is_better(ordering.criterion, best.criterion, goal)) continue;
      best = std::move(ordering);
      best_start = start;
    }
    // Shows the best criterion so far, over this start and the earlier ones, so a start that
    // improves nothing repeats the line above.
    printf1("%11d  %18.4lf\n", start + 1, best.criterion);
  }
  printf1("\nSelected for output: starting node %d.\n", best_start + 1);
  return best.order;
}

/// The records of one row of the ordered table.
void be_clprn(Task& task, const Graph& graph, NodeSpan order, Node row, Report report) {
  Records& out = task.out;
  const Node node = order[row];
  const auto write_cell = [&](Index column) {
    out.integers(row + 1, column + 1)
        .pair(node, order[column])
        .cell(graph.value(node, order[column]), task.missing_value())
        .end();
  };
  switch (report) {
    case Report::order: out.pair(row, node).end(); break;
    case Report::edges:
      // An undirected edge would turn up at both ends, so the scan starts at the diagonal: row 2
      // of 4 looks at columns 2 and 3. A directed graph needs the full row.
      for (Index column = task.data.is_directed() ? 0 : row; column < graph.size(); ++column) {
        if (graph.joins(node, order[column])) write_cell(column);
      }
      break;
    case Report::below_diagonal:
      for (Index column = 0; column < row; ++column) write_cell(column);
      break;
    // Writes only the labels in front and leaves the record open; the matrix case below adds the
    // cells and ends it.
    case Report::labelled_matrix: out.integers(row + 1).node(node); [[fallthrough]];
    case Report::matrix:
      for (const Node other : order) out.cell(graph.value(node, other), task.missing_value());
      out.end();
      break;
  }
}

}  // namespace

Status becl(Command& command) {
  auto task = start_task(command, "BE clustering.", any_graph);
  if (!task) return Status::failed;
  const ParameterStore& pm = task->pm;
  const Goal goal = pm.PMMin == 1 ? Goal::minimum : Goal::maximum;
  const Lines lines = numbered_or(pm.PMALG, Lines::both, Lines::columns);
  const Report report = numbered_or(pm.PMOPT, Report::labelled_matrix, Report::order);
  printf1("%s with %s permutations.\n", goal == Goal::minimum ? "Minimize" : "Maximize",
          name_in(line_names, lines));

  const Graph graph = task->graph();
  const Nodes order = best_ordering(graph, read_starts(pm, graph.size()), lines, goal);
  // The same order serves rows and columns, so cell (row, column) holds the value between
  // order[row] and order[column], whichever lines were permuted.
  for (Node row = 0; row < graph.size(); ++row) be_clprn(*task, graph, order, row, report);
  return task->out.report();
}

}  // namespace zub::graphs
