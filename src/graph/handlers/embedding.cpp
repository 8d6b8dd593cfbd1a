// gev and gpro: coordinates for the nodes.

#include "command/finite_values.h"
#include "graph/commands.h"
#include "graph/embedding/configuration.h"
#include "graph/embedding/eigenvectors.h"
#include "graph/handlers/task.h"

namespace zub::graphs {
namespace {

// Applies only when no limit was given; gpro has its own default below.
constexpr int default_eigen_iterations = 30;
constexpr int default_search_iterations = 50;

// Handed to simitz as a callback and called while it iterates. It prints nothing unless progress
// is shown.
void show_ritz_step(const EigenProgress& step) {
  if (!shows_progress()) return;
  printfe("%6d  %8d     %8d      %17.10e\n", step.iterations, step.stable_values, step.accepted_vectors,
          step.quotient);
}

/// Writes the residual of each pair.
void g_evcheck(const ParameterStore& pm, std::span<const Eigenpair> pairs) {
  // Requires PMProtFd to be set, which report_eigenpairs tests before the call.
  int number = 0;
  for (const Eigenpair& pair : pairs)
    pm.PMProtFd->print("Check %3d : %s\n", ++number, pm.PMPFmt(pair.residual));
}

Status report_eigenpairs(const ParameterStore& pm, std::span<const Eigenpair> pairs) {
  // One format for both the printed eigenvalues and the vectors in the file, so they appear with
  // the same precision.
  const NumberFormat format = pm.PMFmt.or_default(13, 6);
  printf1("\nEigenvalue(s)\n");
  int number = 0;
  for (const Eigenpair& pair : pairs) printf1("%3d  %s\n", ++number, format(pair.value));
  newline();
  if (pm.PMProtFd) g_evcheck(pm, pairs);

  Records out(*pm.PMFd, pm.PMNFmt, format);
  // The length comes from the first vector, so there has to be at least one pair; gev returns
  // earlier when none was accepted. The vectors are written as columns: 2 vectors for 4 nodes make
  // 4 records, each with the node number and 2 values.
  for (Index node = 0; node < std::ssize(pairs.front().vector); ++node) {
    out.integers(node + 1);
    for (const Eigenpair& pair : pairs) out.real(pair.vector[node]);
    out.end();
  }
  return out.report();
}

/// The settings of the direct search, after printing them.
MinimiserSettings read_search_settings(const ParameterStore& pm) {
  // Starts from the defaults of MinimiserSettings and replaces only what was given. The iteration
  // limit is the exception: its default is the constant of this command.
  MinimiserSettings settings;
  settings.SLen = pm.SLen.value_or(settings.SLen);
  settings.SRed = pm.SRed.value_or(settings.SRed);
  settings.TOLS = pm.TOLS.value_or(settings.TOLS);
  settings.MxIter = pm.MxIter.value_or(default_search_iterations);
  printf1("\nAlgorithm 1: direct search.\n");
  printf1("Starting value of step length: %lg\n", settings.SLen);
  printf1("Step length reduction factor: %lg\n", settings.SRed);
  printf1("Minimum value of step length: %lg\n", settings.TOLS);
  printf1("Max number of iterations: %d\n\n", settings.MxIter);
  return settings;
}

void show_search_iteration(const ConfigurationProgress& line) {
  if (!shows_progress()) return;
  printfe("  %3d  %20.13e %17.10e         --   %6d\n", line.iteration, line.stress, line.step_length,
          line.evaluations);
}

/// Writes each edge with its value and its length in the configuration.
Status gpro_df(Records& out, std::span<const Edge> edges, const Positions& positions) {
  for (const auto [from, to, value] : edges) {
    // The value asked for and the length reached stand side by side, so the fit can be judged edge
    // by edge.
    out.integers(from + 1, to + 1).real(value).real(length(positions[to] - positions[from])).end();
  }
  return out.report();
}

/// Writes the plot commands that draw the nodes.
void gpro_pcf(OutputFile& out, const Positions& positions) {
  const Extent extent(positions);
  // Widens the frame by a tenth of the extent on each side, so that no node lies on the border: x
  // from 0 to 10 is drawn from -1 to 11.
  const Point low = extent.low - 0.1 * extent.size();
  const Point high = extent.high + 0.1 * extent.size();
  out.print("psfile = %s.ps;\n", out.name());
  out.print("psetup(pxa=%lg,%lg,pya=%lg,%lg);\n", low.x, high.x, low.y, high.y);
  out.print("plg(\n  nmax=%d,\n", positions.size());
  int index = 0;
  // Each node becomes one line inside the plg( opened above, which is closed after the loop. Nodes
  // are numbered from 1 in the order of the positions.
  for (const auto [x, y] : positions) out.print("  node(n=%d)=%lg,%lg,\n", ++index, x, y);
  out.print(");\n");
}

Status report_configuration(Task& task, std::span<const Edge> edges, const Configuration& result) {
  printf1("Performed iterations: %d (%d function calls)\n", result.MDSIter, result.MDSFCalls);
  printf1("Final stress: %lg\n\n", result.MDSFN);
  for (const auto [x, y] : result.positions) task.out.integers(task.out.count() + 1).real(x).real(y).end();
  // The coordinates are the main output, so a failure here ends the command before the optional
  // fit and plot are begun.
  if (failed(task.out.report())) return Status::failed;
  std::optional<Records> fit = task.records(task.pm.PMF1d);
  // Only when a file was given for the fit; without one this step is passed over and counts as no
  // failure.
  if (fit && failed(gpro_df(*fit, edges, result.positions))) return Status::failed;
  if (task.pm.PMPCFd) {
    gpro_pcf(*task.pm.PMPCFd, result.positions);
    if (failed(task.pm.PMPCFd->check())) return Status::failed;
    printf1("Output file for plot of configuration: %s\n", task.pm.PMPCFd->name());
  }
  return Status::ok;
}

}  // namespace

Status gev(Command& command) {
  const auto task = start_task(command, "Eigenvalues/vectors.", undirected_graph);
  if (!task) return Status::failed;
  const ParameterStore& pm = task->pm;
  const EigenOptions options{positive_or(pm.PMN, 1), pm.MxIter.value_or(default_eigen_iterations), pm.PMEPS,
                             show_ritz_step};
  // The count has to stay below the number of nodes: a graph of 10 nodes allows at most 9 pairs.
  // This is tested before the graph is built.
  if (options.count >= task->data.GD_NP)
    return fail("Error: n=%d exceeds maximum for current graph.\n", options.count);
  printf1("Number of eigenvalues/vectors: %d\n", options.count);
  printf1("Requested accuracy: %lg\n", options.accuracy);
  printf1("Max number of iterations: %d\n", options.max_iterations);

  const Graph graph = task->graph(Repeats::per_row);
  Array<double> values;  // of each edge once, though the graph lists it at both ends
  for (Node node = 0; node < graph.size(); ++node) {
    for (const Arc& arc : graph.arcs(node)) {
      // Keeps the end at the smaller node, and loops: the edge 1-3 is taken at node 1 and passed
      // over at node 3.
      if (arc.to >= node) values.push_back(arc.value);
    }
  }
  // An infinite value or a NaN would spread through the sums of the iteration and spoil all the
  // vectors, so such a graph is refused before the iteration starts.
  if (failed(refuse_nonfinite(formatted("graph %d", task->gn), values))) return Status::failed;

  if (shows_progress()) printfe("\n  Iter  Eigenvalues  Eigenvectors  Criterion\n");
  const Eigenpairs result = simitz(graph, options);
  printf1("Iterations performed: %d\n", result.iterations);
  // Without an accepted pair nothing is written, and the command fails so that a command file stops
  // before it reads vectors that are not there.
  if (result.accepted.empty()) return fail("No success.\n");
  return report_eigenpairs(pm, result.accepted);
}

Status gpro(Command& command) {
  auto task = start_task(command, "Projection of proximities.", distance_graph);
  if (!task) return Status::failed;
  if (task->data.GD_NP < 3) return fail("Error: need at least three nodes.\n");
  const MinimiserSettings settings = read_search_settings(task->pm);
  const Graph graph = task->graph();
  // Comes back empty when some nodes have no path between them, since there is then no starting
  // configuration for the search to improve.
  const auto start = gpro_sval(graph);
  if (!start) return fail("Error: graph not connected.\n");

  // Each edge once, so that it counts once in the stress; the same list is used again for the
  // table of the fit.
  const Array<Edge> edges = undirected_edges(graph);
  if (shows_progress()) printfe("\n  Iter    Function Value       Step Length     Par Change   FCall\n");
  const auto result = gpro_min(edges, *start, settings, show_search_iteration);
  // The search gives up without a result when its numbers grow out of range, and nothing has been
  // written at that point.
  if (!result) return fail("Error: edge values or step length too large.\n");
  return report_configuration(*task, edges, *result);
}

}  // namespace zub::graphs
