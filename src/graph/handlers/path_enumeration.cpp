// gep: the simple paths between pairs of nodes.

#include "base/sorting.h"
#include "graph/commands.h"
#include "graph/handlers/node_files.h"
#include "graph/paths/shortest_paths.h"
#include "graph/paths/simple_paths.h"

namespace zub::graphs {
namespace {

// Numbered as in opt=, where larger numbers mean ranked_paths. The two value reports write one
// record per source, each_path and ranked_paths one per path, and the other two one per pair that
// has a path.
enum class Report { summary = 1, each_path, minimal_values, maximal_values, inner_nodes, ranked_paths };

constexpr int default_max_paths = 100;
constexpr int default_max_pairs = 100;

class PathReport {
 public:
  // Keeps references to the task's output and data, so the task must outlive the report.
  explicit PathReport(Task& task)
      : out_(task.out),
        data_(task.data),
        graph_(task.graph(Repeats::per_row)),
        report_(task.option(Report::ranked_paths)),
        max_paths_(positive_or(task.pm.PMMax, default_max_paths)) {
    if (report_ == Report::ranked_paths) printf1("Max number of paths: %d\n", max_paths_);
  }

  /// The records for the targets from `first` to `last`.
  Status write_source(Node source, Node first, Node last) {
    // The two value reports form rows of a matrix. This function opens and ends the record, and
    // write_pair adds a single real for each target.
    const bool in_one_record = report_ == Report::minimal_values || report_ == Report::maximal_values;
    if (in_one_record) out_.node(source);
    for (Node target = first; target <= last; ++target) {
      // The source itself takes a 0 on the diagonal, which keeps the columns in step. The other
      // reports skip it.
      if (target == source && in_one_record) out_.real(0);
      if (target != source && failed(write_pair(source, target))) return Status::failed;
    }
    if (in_one_record) out_.end();
    return Status::ok;
  }

  void print_richest_pair() const {
    printf1("Max number of paths (nodes: %d,%d): %d\n", richest_.source, richest_.target, richest_.paths);
  }

 private:
  struct KeptPaths {
    Lists<Node> nodes;
    Array<double> values;
  };

  Status write_pair(Node source, Node target) {
    PathSummary summary(graph_.size());
    KeptPaths kept;
    // The visitor returns false to stop the search, and `complete` tells the code below whether
    // that happened.
    const bool complete = for_each_path(graph_, source, target, [&](NodeSpan path, double value) {
      summary.add(path, value);
      if (report_ == Report::each_path) {
        // The count already includes this path, so it serves as the path's number from 1. The
        // length is in edges: a path of 4 nodes has length 3.
        out_.pair(source, target).integers(summary.GSCON_NP, path.size() - 1).real(value).numbers(path).end();
      }
      if (report_ != Report::ranked_paths) return true;
      // Nodes and values are added together, so one index finds both parts of a path in
      // write_ranked.
      kept.nodes.add_list(path);
      kept.values.push_back(value);
      // With a limit of 100, the 100th path still returns true and the 101st stops the search, so
      // exactly 100 paths are accepted.
      return summary.GSCON_NP <= max_paths_;
    });
    const PairCount count{data_.gdd_node(source), data_.gdd_node(target), summary.GSCON_NP};
    if (!complete) return fail("Error: exceeded max number of paths (%d,%d).\n", count.source, count.target);
    // The comparison is strict, so among pairs with equally many paths the first one stays.
    if (count.paths > richest_.paths) richest_ = count;

    switch (report_) {
      case Report::summary:
      case Report::inner_nodes: write_summary(source, target, summary); break;
      // A pair without a path still needs its field, or later targets would move one column to the
      // left.
      case Report::minimal_values: out_.real(count.paths > 0 ? summary.GSCON_MINVAL : no_path); break;
      case Report::maximal_values: out_.real(count.paths > 0 ? summary.GSCON_MAXVAL : no_path); break;
      case Report::ranked_paths: write_ranked(source, target, kept); break;
      case Report::each_path: break;
    }
    return Status::ok;
  }

  void write_summary(Node source, Node target, const PathSummary& summary) {
    if (summary.GSCON_NP == 0) return;
    out_.pair(source, target)
        .integers(summary.GSCON_NP, summary.GSCON_NSP, summary.GSCON_MINLEN)
        .real(summary.GSCON_MINVAL);
    if (report_ == Report::summary) {
      out_.integers(summary.GSCON_MAXLEN).real(summary.GSCON_MAXVAL);
    } else {
      for (const Index passes : summary.passes) out_.integers(passes);
    }
    out_.end();
  }

  void write_ranked(Node source, Node target, const KeptPaths& paths) {
    Index rank = 0;
    // The sort yields indices into the values rather than the values themselves, so the same index
    // fetches the nodes.
    for (const int path : sortdp(paths.values)) {
      const NodeSpan nodes = paths.nodes[path];
      out_.pair(source, target)
          .integers(paths.values.size(), ++rank, nodes.size() - 1)
          .real(paths.values[path]);
      // One flag for each node of the graph, in index order, gives records of equal width however
      // long the path is.
      Flags is_inner(graph_.size());
      for (const Node node : inner_nodes(nodes)) is_inner[node] = true;
      for (const auto flag : is_inner) out_.integers(flag);
      out_.end();
    }
  }

  /// Two node numbers and the number of their paths.
  struct PairCount {
    int source = 0;
    int target = 0;
    Index paths = 0;
  };

  Records& out_;
  const GraphData& data_;
  Graph graph_;
  Report report_;
  int max_paths_;
  // Stays at zeros until some pair has a path, and is printed like that if none has.
  PairCount richest_;
};

Status write_listed_pairs(const Task& task, PathReport& report) {
  const auto pairs = g_getne(task, positive_or(task.pm.PMNS, default_max_pairs));
  if (!pairs) return Status::failed;
  printf1("Number of edges read from %s: %d\n", task.pm.PMF2d->name(), pairs->size());
  for (const Edge& pair : *pairs) {
    // A listed pair is a target range of one node, so in the value reports each pair gets a record
    // of its own.
    if (failed(report.write_source(pair.from, pair.to, pair.to))) return Status::failed;
  }
  // An empty list counts as a failure, so gep then prints no closing report.
  return pairs->empty() ? Status::failed : Status::ok;
}

Status write_all_pairs(const GraphData& data, PathReport& report) {
  for (Node source = 0; source < data.GD_NP; ++source) {
    // Without directions a path from a to b is also one from b to a, so targets start at the
    // source. With 4 nodes that makes 3 + 2 + 1 = 6 pairs, against 12 in a digraph.
    if (failed(report.write_source(source, data.is_directed() ? 0 : source, data.GD_NP - 1)))
      return Status::failed;
    n_info(source + 1, 1);
  }
  return Status::ok;
}

}  // namespace

Status gep(Command& command) {
  auto task = start_task(command, "Enumeration of paths.", any_edge_list);
  if (!task) return Status::failed;
  PathReport report(*task);
  if (failed(task->pm.PMF2d ? write_listed_pairs(*task, report) : write_all_pairs(task->data, report)))
    return Status::failed;
  // Ends the progress line first, so that the result starts on a line of its own.
  n_info_e();
  report.print_richest_pair();
  return task->out.report();
}

}  // namespace zub::graphs
