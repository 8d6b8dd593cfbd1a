// gni, gdln and gdp: the graph in lists.

#include "graph/commands.h"
#include "graph/handlers/node_files.h"

namespace zub::graphs {
namespace {

// Graph numbers start at 1, and `all_graphs` selects every one of them.
bool is_chosen(const Task& task, int k) { return task.gn == all_graphs || task.gn == k; }

/// The options of gdp.
enum class Listing { edges = 1, below_diagonal, lower_triangle, all_cells, matrix };

/// Writes the values of some graphs between some of the nodes.
class GraphListing {
 public:
  // `nodes` must be in ascending order, because `targets` uses binary searches on it; `g_getnd`
  // delivers it that way.
  GraphListing(Task& task, Listing listing, Nodes nodes)
      : task_(task), listing_(listing), nodes_(std::move(nodes)) {
    for (int k = 1; k <= task.data.GD_NG(); ++k) {
      if (is_chosen(task, k)) graphs_.push_back(task.data.view(k));
    }
  }

  void write() {
    for (const Node from : nodes_) {
      n_info(from, 100);
      if (listing_ == Listing::matrix) {
        write_row(from);
      } else {
        for (const Node to : targets(from)) write_pair(from, to);
      }
    }
    n_info_e();
  }

 private:
  // For the nodes {2, 5, 7} and `from` = 5, `below_diagonal` gives {2}, `lower_triangle` gives {2,
  // 5} and `all_cells` gives {2, 5, 7}. The edge listing instead collects the neighbours in the
  // chosen graphs, keeping only those among the listed nodes.
  Nodes targets(Node from) const {
    if (listing_ == Listing::below_diagonal) return {nodes_.begin(), std::ranges::lower_bound(nodes_, from)};
    if (listing_ == Listing::lower_triangle) return {nodes_.begin(), std::ranges::upper_bound(nodes_, from)};
    if (listing_ == Listing::all_cells) return nodes_;
    Nodes neighbours;
    for (const Graph& graph : graphs_) {
      for (const Arc& arc : graph.arcs(from)) {
        if (std::ranges::binary_search(nodes_, arc.to)) neighbours.push_back(arc.to);
      }
    }
    // Two graphs may share an edge, so a neighbour can occur repeatedly. `std::unique` removes
    // only adjacent duplicates, which is why the sort comes first. The pair is then written once,
    // with a cell for each graph.
    std::ranges::sort(neighbours);
    neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
    return neighbours;
  }

  void write_pair(Node from, Node to) {
    task_.out.pair(from, to);
    // The number of cells is the same for any pair, as graphs lacking the edge also get one.
    for (const Graph& graph : graphs_) task_.out.cell(graph.value(from, to), task_.missing_value());
    task_.out.end();
  }

  void write_row(Node from) {
    task_.out.node(from);
    // A matrix shows one graph only, the first chosen one, so `graphs_` must not be empty here.
    for (const Node to : nodes_) task_.out.cell(graphs_.front().value(from, to), task_.missing_value());
    task_.out.end();
  }

  // A reference: the task must outlive the listing, as it does in gdp, where the listing is a
  // temporary.
  Task& task_;
  Listing listing_;
  Nodes nodes_;
  Array<Graph> graphs_;
};

}  // namespace

Status gni(Command& command) {
  auto task = start_task(command, "Degree of nodes.", any_graph, DefaultGraph::all);
  if (!task) return Status::failed;
  const GraphData& data = task->data;

  struct Summary {
    Index max_in = 0;
    Index max_out = 0;
    Index loops = 0;
  };
  // One entry per graph, chosen or not, so that graph `k` is always at `k - 1`.
  Array<Summary> summaries(data.GD_NG());
  for (Node node = 0; node < data.GD_NP; ++node) {
    task->out.node(node);
    for (int k = 1; k <= data.GD_NG(); ++k) {
      if (!is_chosen(*task, k)) continue;
      const Index in = data.g_pre(node, k);
      // Without directions both degrees are the same, so the first one is reused.
      const Index out = data.is_directed() ? data.g_suc(node, k) : in;
      const bool loop = data.g_loop(node, k);
      task->out.integers(in, out, loop);
      Summary& summary = summaries[k - 1];
      // `loop` adds 0 or 1, so the sum counts nodes with a loop.
      summary = {std::max(summary.max_in, in), std::max(summary.max_out, out), summary.loops + loop};
    }
    task->out.end();
  }

  printf1("\nGraph  max in-degree  max out-degree  nodes with loops\n");
  int k = 0;
  // Goes over all graphs, so those that were not chosen show zeros.
  for (const auto [max_in, max_out, loops] : summaries)
    printf1("%5d  %8d       %8d       %14d\n", ++k, max_in, max_out, loops);
  newline();
  return task->out.report();
}

Status gdln(Command& command) {
  auto task = start_task(command, "Forward/backward links.", directed_edge_list);
  if (!task) return Status::failed;
  const bool forward = task->pm.PMOPT == 1;
  printf1("%s\n", forward ? "Option 1: forward links." : "Option 2: backward links.");

  // The backward links of a graph are the forward links of its reversal, so the loop below works
  // for both options.
  const Graph links = forward ? task->rows() : reversed(task->rows());
  Index most = 0;
  for (Node node = 0; node < links.size(); ++node) {
    // Nodes without links get no record; if there are no links at all, `most` remains 0.
    if (links.degree(node) == 0) continue;
    task->out.node(node).integers(links.degree(node));
    for (const Arc& arc : links.arcs(node)) task->out.number(arc.to);
    task->out.end();
    most = std::max(most, links.degree(node));
  }
  printf1("Max number of links: %d\n", most);
  return task->out.report();
}

Status gdp(Command& command) {
  auto task = start_task(command, "Writing graph data.", any_graph, DefaultGraph::all);
  if (!task) return Status::failed;
  auto nodes = g_getnd(*task, EmptyFile::error);
  if (!nodes) return Status::failed;
  GraphListing(*task, numbered_or(task->pm.PMOPT, Listing::matrix, Listing::edges), std::move(*nodes))
      .write();
  return task->out.report();
}

}  // namespace zub::graphs
