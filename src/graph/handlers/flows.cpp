// gflow and gfc: maximal flows between all pairs.

#include "graph/commands.h"
#include "graph/handlers/task.h"
#include "graph/paths/flow.h"

namespace zub::graphs {
namespace {

/// Shows `visit` each source with its maximal flow to every node, which is 0 to itself.
void for_each_source(const Graph& graph, const std::function<void(Node, const Array<double>&)>& visit) {
  ProgressLine progress("Node", graph.size() >= 500);
  // `flows` is one buffer that the next source overwrites, so `visit` has to finish with it before
  // it returns and must not keep the reference.
  FlowNetwork network(graph);
  Array<double> flows(graph.size());
  for (Node source = 0; source < graph.size(); ++source) {
    for (Node target = 0; target < graph.size(); ++target) {
      // The network is not asked for the flow from a node to itself; that entry is set to 0 here.
      flows[target] = target == source ? 0 : network.maximal_flow(source, target);
    }
    visit(source, flows);
    progress.show(source + 1);
  }
  progress.end();
}

}  // namespace

Status gflow(Command& command) {
  auto task = start_task(command, "Maximal flows.", directed_edge_list);
  if (!task) return Status::failed;
  Records& out = task->out;
  for_each_source(task->rows(), [&](Node source, const Array<double>& flows) {
    // Above option 1 a source gets a single row with its whole array, so the 0 for itself and the
    // `no_flow` entries stay in and columns line up with nodes.
    if (task->pm.PMOPT > 1) return out.node(source).reals(flows).end();
    for (Node target = 0; target < std::ssize(flows); ++target) {
      if (target == source || flows[target] == no_flow) continue;
      // The number comes from the records written so far, so skipped pairs leave no gaps.
      out.integers(out.count() + 1).pair(source, target).real(flows[target]).end();
    }
  });
  return out.report();
}

Status gfc(Command& command) {
  auto task = start_task(command, "Flow control.", directed_edge_list);
  if (!task) return Status::failed;
  const Graph graph = task->rows();
  FlowControl control(graph);
  for_each_source(graph, [&](Node source, const Array<double>& flows) {
    for (Node target = 0; target < graph.size(); ++target) {
      // Pairs without a flow are dropped before `flows_without` is called for them.
      if (target == source || flows[target] == no_flow) continue;
      task->out.pair(source, target).real(flows[target]).reals(control.flows_without(source, target)).end();
    }
  });
  return task->out.report();
}

}  // namespace zub::graphs
