// com, gap, gqap and gloc: patterns, assignment and location.

#include "graph/combinatorics/location.h"
#include "graph/combinatorics/patterns.h"
#include "graph/combinatorics/quadratic_assignment.h"
#include "graph/commands.h"
#include "graph/handlers/task.h"

namespace zub::graphs {
namespace {

/// The options of com.
enum class Patterns { n_tuples = 1, subsets, m_tuples, permutations };

// Stands in for settings of gqap that are absent or not usable.
constexpr QuadraticSearchOptions default_search{.iterations = 100, .alpha = 0.25, .beta = 0.5};

/// Fails unless `terms` costs as large as `largest` can be added up.
Status check_cost_range(double terms, double largest) {
  // Both factors are double, so the product cannot overflow an integer before it is compared. With
  // 10 terms of at most 500, it is 5000 that must not exceed max_total_cost.
  if (terms * largest > max_total_cost) return fail("Error: edge values too large.\n");
  return Status::ok;
}

/// The values truncated to whole numbers, and 0 where there is no edge.
CostTable cost_table(const Graph& graph) {
  CostTable costs(graph.size(), graph.size());
  for (Node node = 0; node < graph.size(); ++node) {
    // The cast drops the fraction: 2.9 becomes 2. Converting a value that Cost cannot hold is
    // undefined, so callers run check_cost_range first.
    for (const Arc& arc : graph.arcs(node)) costs(node, arc.to) = static_cast<Cost>(arc.value);
  }
  return costs;
}

/// The number of pairs of different nodes without an edge.
Index missing_values(const Graph& graph) {
  // Counts ordered pairs, and an undirected edge has an arc at each end. Four nodes have 12 such
  // pairs; with 10 arcs besides loops, 2 are missing. Loops are taken out first because the
  // diagonal is not among the pairs.
  return graph.size() * (graph.size() - 1) - without_loops(graph).arc_count();
}

void print_matrix_source(char name, int gn, const Graph& graph) {
  printf1("%c matrix: graph %d.", name, gn);
  if (const Index missing = missing_values(graph); missing > 0)
    printf1(" Substituted %d missing values.", missing);
  newline();
}

std::optional<QuadraticProblem> read_quadratic_problem(const ParameterStore& pm) {
  // Both graphs are checked before current_graph is dereferenced for the views.
  const auto graphs = gdd_check2(pm.PMGN, pm.PMGN1);
  if (!graphs) return std::nullopt;
  const Graph flows = current_graph()->view(graphs->first);
  const Graph distances = current_graph()->view(graphs->second);
  print_matrix_source('F', graphs->first, flows);
  print_matrix_source('D', graphs->second, distances);
  // Neither factor may fall below 1, or a matrix of zeros or small fractions would hide large
  // values in the other. With largest values 0 and 9000 the limit is tested against 9000, not 0.
  const double largest = std::max(flows.largest_value(), 1.0) * std::max(distances.largest_value(), 1.0);
  // The cost sums one product of flow and distance for each pair of facilities, hence as many
  // terms as the table has cells. This has to pass before cost_table converts the values.
  if (failed(check_cost_range(cell_count(flows.size(), flows.size()), largest))) return std::nullopt;
  return QuadraticProblem{cost_table(flows), cost_table(distances)};
}

Status write_assignment(const ParameterStore& pm, const Order& partner) {
  Records out(*pm.PMFd, pm);
  // The number of the record is the position, counted from 1, and `assigned` is the partner of
  // that position.
  for (const int assigned : partner) out.integers(out.count() + 1, assigned + 1).end();
  return out.report();
}

/// Writes the flow and the distance of each pair of locations.
Status g_prnp(const ParameterStore& pm, const QuadraticProblem& problem, const Order& facilities) {
  // Requires PMF1d to be set; gqap calls this only when it is.
  Records out(*pm.PMF1d, pm);
  for (Node k = 0; k < std::ssize(facilities); ++k) {
    for (Node l = 0; l < std::ssize(facilities); ++l) {
      // The flows are looked up through the facilities placed at k and l, while the distances
      // belong to the locations themselves. That puts the two factors of each product side by
      // side.
      out.pair(k, l).integers(problem.flows(facilities[k], facilities[l]), problem.distances(k, l)).end();
    }
  }
  return out.report();
}

/// The number of records of com.
PatternCount count_of(Patterns patterns, int n, int m) {
  switch (patterns) {
    case Patterns::n_tuples: return tuple_count(n, n);
    case Patterns::subsets: return subset_count(n, std::min(m, n));
    // Here m may exceed n, since elements can repeat in a tuple, so it is not capped as it is for
    // subsets.
    case Patterns::m_tuples: return tuple_count(n, m);
    case Patterns::permutations: break;
  }
  return permutation_count(n);
}

}  // namespace

Status com(Command& command) {
  const ParameterStore* pm = read_command(command, "Combinatorial patterns.");
  if (!pm) return Status::failed;
  const int n = positive_or(pm->PMN, 1);
  const int m = positive_or(pm->PMM, 1);
  const Patterns patterns = numbered_or(pm->PMOPT, Patterns::permutations, Patterns::m_tuples);
  // The count is worked out beforehand, so a request with too many patterns ends before Records is
  // set up and before anything is generated.
  if (const PatternCount count = count_of(patterns, n, m);
      !fits_in_file("patterns", count.count, count.at_least))
    return Status::failed;
  Records out(*pm->PMFd, *pm);
  // Called once for each pattern, and writes it as one record behind a running number. Patterns
  // are not collected in memory.
  const auto write = [&](std::span<const int> pattern) {
    out.integers(out.count() + 1);
    for (const int element : pattern) out.integers(element);
    out.end();
  };
  switch (patterns) {
    case Patterns::n_tuples:
      printf1("Option 1: all n-tuples (n=%d).\n", n);
      comb_nm1(n, n, write);
      break;
    case Patterns::subsets:
      printf1("Option 2: all m-sets (n=%d, m=%d).\n", n, m);
      // A set cannot have more elements than there are to choose from: n=3 with m=5 is treated as
      // m=3. count_of caps m in the same way, so the count tested fits what is written.
      comb_nm(n, std::min(m, n), write);
      break;
    case Patterns::m_tuples:
      printf1("Option 3: all m-tuples (n=%d, m=%d).\n", n, m);
      comb_nm1(n, m, write);
      break;
    case Patterns::permutations:
      printf1("Option 4: all permutations (n=%d).\n", n);
      perm(n, write);
      break;
  }
  return out.report();
}

Status gap(Command& command) {
  const auto task = start_task(command, "Column permutations.", any_graph);
  if (!task) return Status::failed;
  const Graph graph = task->graph();
  // An assignment adds up one cost per row, so the number of nodes is the number of terms. The
  // test comes before cost_table because that converts the values to Cost.
  if (failed(check_cost_range(graph.size(), graph.largest_value()))) return Status::failed;
  const CostTable costs = cost_table(graph);
  if (const Index missing = missing_values(graph); missing > 0)
    printf1("Substituted %d missing values.\n", missing);

  const Assignment best = g_aloc(costs);
  printf1("Minimal cost value: %d\n", best.cost);
  if (failed(write_assignment(task->pm, best.partner))) return Status::failed;
  std::optional<Records> permuted = task->records(task->pm.PMF1d);
  if (!permuted) return Status::ok;
  for (Index row = 0; row < costs.rows(); ++row) {
    // Writes the columns in the order of the assignment, which brings the chosen cells to the
    // diagonal. With partners {2, 0, 1}, row 0 gives its columns 2, 0 and 1.
    for (const int column : best.partner) permuted->integers(costs(row, column));
    permuted->end();
  }
  return permuted->report();
}

Status gqap(Command& command) {
  const ParameterStore* pm = read_command(command, "Quadratic assignment.");
  // If the command could not be read, the problem stays empty as well, so the one test below
  // covers both failures.
  const auto problem = pm ? read_quadratic_problem(*pm) : std::nullopt;
  if (!problem) return Status::failed;
  const QuadraticSearchOptions options{positive_or(pm->MxIter.value_or(0), default_search.iterations),
                                       share_or(pm->PMIDFA, default_search.alpha),
                                       share_or(pm->PMIDFB, default_search.beta)};
  printf1("Max number of iterations: %d (alpha %lg, beta %lg).\n\n", options.iterations, options.alpha,
          options.beta);

  const auto [best, iteration] = gqapd(*problem, options);
  printf1("Performed %d iterations.\n", options.iterations);
  printf1("Best cost value: %d  (found in %d iterations).\n", best.cost, iteration);
  // Worked out afresh from the assignment instead of carried along by the search, so that it can
  // be compared with the best cost above. The diagonal is added separately because problem->cost
  // is only one part of the total.
  printf1("Checked cost value: %d\n", problem->cost(best.partner) + problem->diagonal_cost(best.partner));
  if (failed(write_assignment(*pm, best.partner))) return Status::failed;
  return pm->PMF1d ? g_prnp(*pm, *problem, best.partner) : Status::ok;
}

Status gloc(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Location problem.");
  if (!command.parm(Rhs::none, Need::optional)) return Status::failed;
  // The data are fixed in the code, and the command takes none from the user. `between` is square
  // with a side of 3, which has to equal the number of rows of `to_points`.
  const Matrix between = Matrix::of({{0, 4, 1}, {4, 0, 3}, {1, 3, 0}});
  const Matrix to_points = Matrix::of({{8, 7, 4, 3}, {2, 0, 7, 1}, {9, 1, 1, 0}});
  const Array<int> places = g_locate(between, to_points);
  printf1("r=0\npost: ");
  for (const int place : places) printf1("%d ", place + 1);
  newline();
  return Status::ok;
}

}  // namespace zub::graphs
