// giset: a large independent set, or a large clique.

#include "base/constants.h"
#include "graph/combinatorics/grasp.h"
#include "graph/commands.h"
#include "graph/groups/independent_set.h"
#include "graph/handlers/task.h"

namespace zub::graphs {
namespace {

constexpr int default_iterations = 100;
constexpr double default_restriction = 0.1;

// Replaces values outside their range without a message. With 50 nodes, PMDIM = 49 is kept but
// PMDIM = 50 gives 0, while PMMin = 50 is kept and PMMin = 51 or 0 gives 50. A seed must lie
// between 1 and INTMAX - 1.
IndependentSetOptions read_options(const ParameterStore& pm, Index nodes) {
  return {.iterations = positive_or(pm.MxIter.value_or(0), default_iterations),
          .alpha = share_or(pm.PMIDFA, default_restriction),
          .beta = share_or(pm.PMIDFB, default_restriction),
          .seed = pm.PMSEED >= 1 && pm.PMSEED < INTMAX ? pm.PMSEED : SchrageGenerator::default_seed,
          .tuple_size = pm.PMDIM > 0 && pm.PMDIM < nodes ? pm.PMDIM : 0,
          .target = pm.PMMin >= 1 && pm.PMMin <= nodes ? pm.PMMin : nodes};
}

void print_options(const IndependentSetOptions& options, Index nodes) {
  printf1("Max number of iterations: %d (alpha %lg, beta %lg)\n", options.iterations, options.alpha,
          options.beta);
  printf1("Seed of random number generator: %d\n", options.seed);
  printf1("Dimension of tuple vector: %d\n", options.tuple_size);
  // `read_options` uses the number of nodes as the target when no usable size was requested, so
  // only a smaller target is worth printing.
  if (options.target < nodes) printf1("Requested minimal size: %d\n", options.target);
  newline();
}

void trace_construction(const ConstructionReport& report) {
  printfe("%5d  %9d %6d %6d\n", report.tuple, report.iteration, report.size, report.best_size);
}

// Looks for edges among the members and prints the first one found; the caller still writes the
// set. Edge ends are positions in `members`: with members {2, 5, 8}, an edge 0-2 is reported for
// the nodes 2 and 8.
void check_independence(const GraphData& data, const Graph& graph, NodeSpan members) {
  const Array<Edge> inside = undirected_edges(induced(graph, members));
  if (inside.empty()) return;
  printf1("Check failed (in=%d,jn=%d).\n", data.gdd_node(members[inside.front().from]),
          data.gdd_node(members[inside.front().to]));
}

}  // namespace

Status giset(Command& command) {
  auto task = start_task(command, "Independent node sets.", undirected_graph);
  if (!task) return Status::failed;
  const ParameterStore& pm = task->pm;
  // An independent set of the complement is a clique of the original graph, so one search serves
  // both purposes. Loops are removed because they would make a node its own neighbour.
  const Graph graph = pm.PMCG == 1 ? complement(task->graph()) : without_loops(task->graph());
  // An undirected edge is stored as two arcs, hence the halving.
  if (pm.PMCG == 1)
    printf1("Using complementary graph with %d edges (%d).\n", graph.arc_count() / 2, graph.arc_count() / 2);
  IndependentSetOptions options = read_options(pm, graph.size());
  print_options(options, graph.size());
  // Opens a fresh `Records` at each call and writes the members as one record. It refers to `pm`,
  // which lives in `task` and so outlasts the search.
  if (pm.PMF1d) options.on_target = [&](NodeSpan members) { Records(*pm.PMF1d, pm).indices(members).end(); };
  // The heading must be printed before the search starts, since `trace_construction` adds its rows
  // while it runs.
  if (shows_trace()) {
    printfe("\nTuple  Iteration   Size   Best\n");
    options.on_construction = trace_construction;
  }

  const IndependentSet set = gis_gmis(graph, options);
  printf1("Number of iterations performed: %d\n", set.last_iterations);
  printf1("Found maximal independent set with %d elements in iteration %d.\n", set.members.size(),
          set.iteration);
  printf1("Found on tuple: %d\n", set.tuple);
  // The check uses the graph that was searched, which may be the complement; in the input graph a
  // clique would naturally have edges.
  check_independence(task->data, graph, set.members);
  for (const Node member : set.members) task->out.integers(task->out.count() + 1).node(member).end();
  return task->out.report();
}

}  // namespace zub::graphs
