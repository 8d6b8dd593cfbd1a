// gio, gfcf and gbcf: ownership and control.

#include "base/sorting.h"
#include "graph/commands.h"
#include "graph/handlers/node_files.h"
#include "graph/ownership/control.h"
#include "graph/ownership/integrated_shares.h"

namespace zub::graphs {
namespace {

constexpr int default_iterations = 20;
constexpr double default_tolerance = 0.0001;
// Used as a bound to be exceeded, so that half of the shares alone is not control.
constexpr double majority = 0.5;

/// The share above which a node is controlled, after printing it.
double read_threshold(const ParameterStore& pm) {
  // An explicit 0 is accepted; the flag is what tells it from a value that was not given.
  const double threshold = pm.PMSCFlg && pm.PMSC >= 0 ? pm.PMSC : majority;
  printf1("Minimum level of influence: %lg\n", threshold);
  return threshold;
}

/// What the ultimate nodes, those without an owner, control.
struct UltimateControl {
  // Runs parallel to `controlled`: `ultimate[i]` controls `controlled[i]` nodes, which may be 0.
  Nodes ultimate;
  Array<Index> controlled;  ///< how many nodes each of them controls
  Nodes behind;             ///< for each node the first ultimate node that controls it, or the node itself

  // Counts the ultimate nodes with something to control: {0, 3, 0, 1} gives 2.
  Index controlling() const { return std::ssize(controlled) - std::ranges::count(controlled, 0); }
};

/// Nothing when more than `capacity` nodes are controlled, each counted once for every node that controls it.
std::optional<UltimateControl> find_ultimate_control(const Task& task, ControlChains& chains,
                                                     Index capacity) {
  // Starting from the identity makes `behind[x] == x` mean that no ultimate node has been found
  // for `x` yet.
  UltimateControl result{.behind = identity_order(task.data.GD_NP)};
  for (Node node = 0; node < task.data.GD_NP; ++node) {
    // A predecessor is an owner, so a node that has one is not ultimate.
    if (task.data.g_pre(node, task.gn) > 0) continue;
    n_info(node + 1, 1);
    const NodeSpan controlled = chains.controlled_by(node);
    // `capacity` is a remainder shared by all ultimate nodes. From 10, one that controls 6 leaves
    // 4, and a second with 5 brings it to -1 and ends the search.
    capacity -= std::ssize(controlled);
    if (capacity < 0) return std::nullopt;
    result.ultimate.push_back(node);
    result.controlled.push_back(std::ssize(controlled));
    for (const Node other : controlled) {
      // Nodes are visited in ascending order and a filled entry is not changed again, so the
      // lowest ultimate node wins when several control the same node.
      if (result.behind[other] == other) result.behind[other] = node;
    }
  }
  return result;
}

Status report_ultimate_nodes(const ParameterStore& pm, const UltimateControl& control) {
  printf1("\nNumber of ultimate nodes: %d\n", control.ultimate.size());
  printf1("Controlling at least one other node: %d\n", control.controlling());
  // The counts above are always printed; the list of ultimate nodes needs its own output file.
  if (!pm.PMF1d) return Status::ok;
  Records out(*pm.PMF1d, pm);
  for (Index i = 0; i < std::ssize(control.ultimate); ++i)
    out.node(control.ultimate[i]).integers(control.controlled[i]).end();
  return out.report();
}

/// A record for each direct owner.
void write_owners(Records& out, Node node, const Owners& owners) {
  // Direct and ultimate owners stand side by side by position only; a record does not say that
  // they belong together. With 3 direct and 2 ultimate owners, the third record ends in -1 and 0
  // to keep the number of columns the same.
  for (std::size_t i = 0; i < owners.direct.size(); ++i) {
    out.node(node).integers(owners.direct.size()).number(owners.direct[i].to).real(owners.direct[i].value);
    out.integers(owners.ultimate.size());
    if (i < owners.ultimate.size()) {
      out.number(owners.ultimate[i].to).real(owners.ultimate[i].value).end();
    } else {
      out.integers(-1).real(0).end();
    }
  }
}

/// One record with `width` direct and `width` ultimate shares, the largest first.
void write_shares(Records& out, Node node, const Owners& owners, Index width) {
  out.node(node).integers(width, owners.direct.size(), owners.ultimate.size());
  for (const Array<Arc>* list : {&owners.direct, &owners.ultimate}) {
    // `width` must be at least the length of either list, or the copy would run past the end.
    // Unused places remain 0 and sort to the back: with width 4, the values 0.2 and 0.5 become
    // 0.5, 0.2, 0, 0.
    Array<double> shares(width);
    std::ranges::transform(*list, shares.begin(), &Arc::value);
    std::ranges::sort(shares, std::greater());
    out.reals(shares);
  }
  out.end();
}

/// Returns the number of nodes that were skipped because nobody owns them.
Index write_ownership(Task& task, NodeSpan nodes, const Graph& holders, NodeSpan behind) {
  // One width for all nodes gives the records of `write_shares` equal length.
  const Index width = task.data.GD_BPMax();
  Index skipped = 0;
  for (const Node node : nodes) {
    n_info(node + 1, 1);
    // In `holders` the arcs of a node lead to its owners, and `behind` maps such an owner to the
    // ultimate node standing behind it.
    const Owners owners = owners_of(holders.arcs(node), behind);
    if (owners.direct.empty()) {
      ++skipped;
    } else if (task.pm.PMOPT == 1) {
      write_owners(task.out, node, owners);
    } else {
      write_shares(task.out, node, owners, width);
    }
  }
  return skipped;
}

}  // namespace

Status gio(Command& command) {
  const auto task =
      start_task(command, "Integrated ownership.",
                 {.edge_list = true, .direction = Direction::directed, .valuation = Valuation::valued});
  if (!task) return Status::failed;
  const ParameterStore& pm = task->pm;
  const Graph graph = task->rows();
  printf1("Maximum of edge values: %lg\n", graph.largest_value());
  // Edge values are read as shares of ownership, so a value above 1 stops the command before any
  // iteration; exactly 1 is allowed.
  if (graph.largest_value() > 1) return fail("Must not exceed 1.\n");
  const int max_iterations = positive_or(pm.MxIter.value_or(0), default_iterations);
  const double tolerance = pm.PMEPSFlg ? pm.PMEPS : default_tolerance;
  printf1("Max number of iterations: %d\n", max_iterations);
  printf1("Tolerance for convergence: %lg\n", tolerance);
  // With `all_nodes` a file without a usable line yields all nodes, so this call does not come
  // back without a result and `owners` is dereferenced below unchecked. Changing the argument
  // would require a test.
  const auto owners = g_getnd(*task, EmptyFile::all_nodes);

  Records out(*pm.PMFd, pm.PMNFmt, pm.PMFmt.or_default(7, 4));
  // Option 1 writes every reached node with nonnegative shares; other options apply PMSC.
  const double least_share = pm.PMOPT == 1 ? 0 : pm.PMSC;
  IntegratedShares shares(graph, max_iterations, tolerance);
  for (const Node owner : *owners) {
    const auto [reached, iterations] = shares.of(owner);
    for (const auto [node, direct, integrated] : reached) {
      // One share at the limit is enough: with a limit of 0.05, a direct share of 0.01 and an
      // integrated share of 0.06 is written.
      if (direct < least_share && integrated < least_share) continue;
      // `reached.size()` also counts the nodes left out by the limit, so it can exceed the number
      // of records for this owner.
      out.node(owner).number(node).real(direct).real(integrated).integers(reached.size(), iterations).end();
    }
    n_info(owner + 1, 10);
  }
  n_info_e();
  return out.report();
}

Status gfcf(Command& command) {
  auto task = start_task(command, "Forward control flows.", directed_edge_list);
  if (!task) return Status::failed;
  const double threshold = read_threshold(task->pm);
  // `g_getnd` would take a lacking file as a request for all nodes, so this has to be tested
  // first.
  if (!task->pm.PMF2d) return fail("Error: need if parameter for list of nodes.\n");
  const auto starts = g_getnd(*task, EmptyFile::error);
  if (!starts) return Status::failed;

  const Graph graph = task->rows();
  ControlChains chains(graph, threshold);
  DepthFirstSearch search(graph);
  Index controlling = 0;
  for (const Node start : *starts) {
    n_info(start + 1, 1);
    const NodeSpan controlled = chains.controlled_by(start);
    // Applies under option 1 too: a start that controls nobody gets no records, even if it can
    // reach other nodes.
    if (controlled.empty()) continue;
    ++controlling;
    // Option 1 lists whatever can be reached from the start, controlled or not; `subspan(1)` drops
    // the start itself, which comes first in the search. Otherwise only the controlled nodes are
    // listed.
    const Nodes listed = sorted(task->pm.PMOPT == 1 ? search.reach(start).subspan(1) : controlled);
    Index record = 0;
    for (const Node node : listed) {
      // `level` and `share` take no start and refer to the latest `controlled_by` call, so they
      // must be read before the next start is processed.
      task->out.node(start).number(node).integers(chains.level(node)).real(chains.share(node));
      task->out.integers(controlled.size(), listed.size(), ++record).end();
    }
  }
  n_info_e();
  printf1("Number of nodes controlling at least one other node: %d\n", controlling);
  return task->out.report();
}

Status gbcf(Command& command) {
  auto task = start_task(command, "Backward control flows.", directed_edge_list);
  if (!task) return Status::failed;
  const Graph graph = task->rows();
  // PMNS can only raise the limit above twice the number of nodes: with 100 nodes, 50 gives 200
  // and 1000 gives 1000.
  const Index capacity = std::max<Index>(task->pm.PMNS, 2 * graph.size());
  printf1("Max number of controlled nodes: %d\n", capacity);
  ControlChains chains(graph, read_threshold(task->pm));
  const auto nodes = g_getnd(*task, EmptyFile::error);
  if (!nodes) return Status::failed;

  // Covers the whole graph, not just the input nodes, because the owners of an input node may be
  // controlled from anywhere.
  const auto control = find_ultimate_control(*task, chains, capacity);
  if (!control) return fail("Error: exceeded max number of controlled nodes (adjust ns).\n");
  // Comes before the test below, so the ultimate nodes are reported even when none of them
  // controls anything and the command ends there.
  if (failed(report_ultimate_nodes(task->pm, *control))) return Status::failed;
  if (control->controlling() == 0) return Status::failed;  // nobody stands behind an owner
  const Index skipped = write_ownership(*task, *nodes, chains.owners(), control->behind);
  n_info_e();
  if (failed(task->out.report())) return Status::failed;
  if (skipped > 0) printf1("Skipped %d input nodes having zero in-degree.\n", skipped);
  return Status::ok;
}

}  // namespace zub::graphs
