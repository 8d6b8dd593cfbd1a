// gcon, gdcon, gst, gmst and gcut: components, spanning trees and cut nodes.

#include "graph/commands.h"
#include "graph/connectivity/cut_nodes.h"
#include "graph/connectivity/spanning_forest.h"
#include "graph/handlers/node_files.h"

namespace zub::graphs {
namespace {

/// Graphs of more nodes show a progress counter.
constexpr int many_nodes_for_components = 1000;
// Lower than the limit for components; used by gst and gmst.
constexpr int many_nodes_for_trees = 500;

void write_component_edges(Records& out, const Graph& graph, Index number, NodeSpan members) {
  for (const Node node : members) {
    // A node on its own has no edge to another node, so it is written as a pair with itself;
    // otherwise its component would be absent from the output.
    if (members.size() == 1) out.integers(number, 1).pair(node, node).real(graph.value(node, node)).end();
    for (const auto [to, value] : graph.arcs(node)) {
      // Each edge is listed at both ends, and this keeps the copy at the smaller node: 2-5 is
      // written at 2 and skipped at 5. Loops are dropped too.
      if (to > node) out.integers(number, members.size()).pair(node, to).real(value).end();
    }
  }
}

void write_tree_edge(Records& out, Index number, const Edge& edge) {
  out.integers(number).number(edge.from).number(edge.to).real(edge.value).end();
}

}  // namespace

Status gcon(Command& command) {
  auto task = start_task(command, "Connected components.", undirected_graph);
  if (!task) return Status::failed;
  const Graph graph = task->graph();
  const Components components = find_components(graph);

  ProgressLine progress("Component", graph.size() > many_nodes_for_components);
  for (Index number = 1; number <= components.size(); ++number) {
    progress.show(number);
    // Components are numbered from 1 in the output but stored from 0.
    const NodeSpan members = components.members[number - 1];
    // PMOPT 1 lists the nodes with the number and size of their component; otherwise the edges are
    // listed.
    if (task->pm.PMOPT == 1) {
      for (const Node node : members) task->out.integers(number, members.size()).node(node).end();
    } else {
      write_component_edges(task->out, graph, number, members);
    }
  }
  progress.end();
  printf1("Number of components: %d\n", components.size());
  return task->out.report();
}

Status gdcon(Command& command) {
  auto task = start_task(command, "Search for reachable nodes.", {.direction = Direction::directed});
  if (!task) return Status::failed;
  const auto starts = g_getnd(*task, EmptyFile::all_nodes);
  const Graph graph = task->graph();
  // Built once and used for all starts, instead of being set up again for each node.
  DepthFirstSearch search(graph);
  Index most = 0;
  for (const Node start : *starts) {
    // The search puts the start itself first, and it does not count as reached: a result of 4, 1,
    // 7 from node 4 leaves two nodes.
    const NodeSpan reached = search.reach(start).subspan(1);
    most = std::max(most, std::ssize(reached));
    // A start that reaches nothing gets no record, so the output may have fewer records than there
    // were starts.
    if (!reached.empty()) {
      task->out.node(start).integers(reached.size());
      // The count is written in any case; the nodes themselves follow only for PMOPT above 1, in
      // sorted order.
      if (task->pm.PMOPT > 1) task->out.numbers(sorted(reached));
      task->out.end();
    }
    n_info(start + 1, 100);
  }
  n_info_e();
  printf1("Max number of reachable nodes: %d\n", most);
  return task->out.report();
}

Status gst(Command& command) {
  auto task = start_task(command, "Spanning tree.", undirected_graph);
  if (!task) return Status::failed;
  const Components components = find_components(task->graph());

  ProgressLine progress("Tree", task->data.GD_NP > many_nodes_for_trees);
  for (Index number = 1; number <= components.size(); ++number) {
    progress.show(number);
    // The first node visited is the root, which has no parent, so it is skipped. A component of 5
    // nodes therefore gives 4 edges, and a single node gives none.
    for (const Node node : components.visited[number - 1].subspan(1)) {
      // The search that found the components already noted the arc to the parent of each node, so
      // the tree is read off without a second pass over the graph.
      const Arc& parent = components.parents[node];
      write_tree_edge(task->out, number, {parent.to, node, parent.value});
    }
  }
  progress.end();
  printf1("Number of trees: %d\n", components.size());
  return task->out.report();
}

Status gmst(Command& command) {
  auto task = start_task(command, "Minimum (maximum) spanning tree.", distance_graph);
  if (!task) return Status::failed;
  const ParameterStore& pm = task->pm;
  // Only the value 2 selects Prim's algorithm; other values of PMALG mean Kruskal's.
  const TreeMethod method = pm.PMALG == 2 ? TreeMethod::prim : TreeMethod::kruskal;
  printf1("Algorithm: %s.\n", name_of(method));
  const Graph graph = task->graph();
  const Components components = find_components(graph);
  // The trees come in the order of the components, and the loop below relies on that when it takes
  // the root of a tree from the component with the same index.
  const Lists<Edge> trees =
      spanning_forest(graph, components, method, pm.PMMax == 1 ? Goal::maximum : Goal::minimum);

  ProgressLine progress("Tree", graph.size() > many_nodes_for_trees);
  for (Index tree = 0; tree < trees.size(); ++tree) {
    progress.show(tree + 1);
    // A copy, because the edges may be sorted or supplemented below while `trees` is constant.
    Array<Edge> edges(trees[tree].begin(), trees[tree].end());
    const Node root = components.members[tree].front();
    // A tree without edges is a single node. It is written as an edge to itself so that the tree
    // still appears in the output, which gst does not do.
    if (edges.empty()) edges.push_back({root, root, graph.value(root, root)});
    // Without the flag, the edges stay in the order in which spanning_forest returned them.
    if (pm.PMSORTFlg) std::ranges::sort(edges, pair_before);
    for (const Edge& edge : edges) write_tree_edge(task->out, tree + 1, edge);
  }
  progress.end();
  print_count("trees", components);
  return task->out.report();
}

Status gcut(Command& command) {
  auto task = start_task(command, "Cut nodes and blocks.", undirected_graph);
  if (!task) return Status::failed;
  const Graph graph = task->graph();
  const Components components = find_components(graph);
  const Flags is_cut = find_cut_nodes(graph, components);

  Index blocks = 0;
  ProgressLine progress("Component", graph.size() > many_nodes_for_components);
  for (Index number = 1; number <= components.size(); ++number) {
    progress.show(number);
    const NodeSpan members = components.members[number - 1];
    Nodes cuts;
    // Gathered before anything is written, since the number of cut nodes goes into the records of
    // both forms. The cut nodes keep the order of the members.
    std::ranges::copy_if(members, std::back_inserter(cuts), [&](Node node) { return is_cut[node]; });
    // Counted here are whole components without a cut node; a component that has one adds nothing.
    if (cuts.empty()) ++blocks;
    if (task->pm.PMOPT == 1) {
      task->out.integers(number, members.size(), cuts.size()).numbers(cuts).end();
    } else {
      // One record for each node, with its own flag last; the count of cut nodes is that of the
      // component and repeats in each record.
      for (const Node node : members)
        task->out.integers(number).node(node).integers(cuts.size(), is_cut[node]).end();
    }
  }
  progress.end();
  printf1("Number of components: %d\n", components.size());
  // Counts the flags equal to 1, so find_cut_nodes must mark a cut node with exactly that value.
  printf1("Number of cut nodes: %d\n", std::ranges::count(is_cut, 1));
  printf1("Number of blocks: %d\n", blocks);
  return task->out.report();
}

}  // namespace zub::graphs
