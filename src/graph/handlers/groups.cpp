// gcni, gcset, gcliq and ggcliq: classes of nodes, compact sets and cliques.

#include "base/sorting.h"
#include "graph/commands.h"
#include "graph/connectivity/spanning_forest.h"
#include "graph/groups/cliques.h"
#include "graph/groups/compact_sets.h"
#include "graph/groups/generalized_cliques.h"
#include "graph/groups/neighbourhoods.h"
#include "graph/handlers/task.h"

namespace zub::graphs {
namespace {

constexpr int default_clique_size = 3;
constexpr int default_max_sets = 1000;

constexpr std::string_view likeness_texts[] = {
    "check size of neighborhoods.",
    "check size of neighborhoods and number of edges.",
    "check for isomorphic neighborhoods (starting points fixed).",
    "check for isomorphic neighborhoods (starting points not fixed).",
};

/// The options of ggcliq.
enum class SetKind { cliques = 1, clans, clubs };

constexpr std::string_view set_kind_names[] = {"cliques", "clans", "clubs"};

/// The distances between the maximal compact sets and the other nodes of each component.
void g_cset_df(Records& out, const Components& components, const Contraction& items) {
  // Contraction leaves size 0 on the nodes that no longer stand for anything. Those are erased
  // first, so a compact set appears through one node only, with its size beside it.
  for (Index component = 0; component < components.size(); ++component) {
    Nodes nodes(components.visited[component].begin(), components.visited[component].end());
    std::erase_if(nodes, [&](Node node) { return items.sizes[node] == 0; });
    // `b` starts after `a`, so an unordered pair is written once and no node is paired with
    // itself: 4 remaining nodes give 6 records, a single one gives none.
    for (auto a = nodes.begin(); a != nodes.end(); ++a) {
      for (auto b = a + 1; b != nodes.end(); ++b) {
        out.pair(*a, *b).integers(items.sizes[*a], items.sizes[*b]).real(items.graph.value(*a, *b)).end();
      }
    }
  }
}

// `large_components` counts the components that were searched, even those where no clique turned
// up. `largest` stays 0 when no clique was found at all.
struct CliqueCounts {
  Index large_components = 0;
  Index largest = 0;
};

// Searches the components one at a time, since a clique cannot span two of them, and writes one
// record per clique. `search` has the type of `g_cliq`, so any function with that signature can be
// passed; gcliq hands in either algorithm this way.
CliqueCounts write_cliques(Task& task, const Graph& graph, const Components& components, Index min_size,
                           decltype(g_cliq) search) {
  CliqueCounts counts;
  ProgressLine progress("Component", graph.size() >= 500);
  for (Index component = 0; component < components.size(); ++component) {
    progress.show(component + 1);
    const NodeSpan nodes = components.visited[component];
    // A component with fewer nodes than `min_size` cannot hold a clique of that size, so the
    // subgraph is not even built.
    if (std::ssize(nodes) < min_size) continue;
    ++counts.large_components;
    // Clique numbers restart at 1 in each component; a clique is identified by the component
    // number and this number together.
    Index number = 0;
    // The search sees only the induced subgraph, whose nodes are numbered from 0, and reports
    // positions in `nodes`. They must be translated back before writing: with nodes {4, 9, 7},
    // positions {0, 2} mean the nodes 4 and 7.
    search(induced(graph, nodes), min_size, [&](NodeSpan positions) {
      Nodes clique = gather(nodes, positions);
      // Sorting has to follow the translation, because `nodes` is in the order of the visit and
      // ascending positions need not give ascending nodes.
      if (task.pm.PMSORTFlg) std::ranges::sort(clique);
      counts.largest = std::max(counts.largest, std::ssize(clique));
      task.out.integers(component + 1, ++number, clique.size()).numbers(clique).end();
      return true;
    });
  }
  progress.end();
  return counts;
}

}  // namespace

Status gcni(Command& command) {
  auto task =
      start_task(command, "Comparing neighborhoods.",
                 {.edge_list = true, .direction = Direction::undirected, .valuation = Valuation::unvalued});
  if (!task) return Status::failed;
  const ParameterStore& pm = task->pm;
  const Likeness likeness = task->option(Likeness::shape);
  const int depth = positive_or(pm.PMN, 1);
  printf1("Option %d: %s\n", static_cast<int>(likeness), name_in(likeness_texts, likeness));
  printf1("Depth of neighborhood: %d\n\n", depth);

  // The protocol is filled from the callback while the classification is still running; the
  // classes themselves can only be written once it has returned.
  std::optional<Records> protocol = task->records(pm.PMProtFd);
  ProgressLine progress("Node", task->data.GD_NP >= 50);
  const Array<NodeClass> classes =
      classify_nodes(task->graph(), depth, likeness, [&](const Neighbourhood& around) {
        // The first node of a neighbourhood is the one it was built around, so it serves both as
        // the progress count and as the key of the protocol record.
        const Node start = around.nodes.front();
        progress.show(start + 1);
        if (protocol)
          protocol->node(start).integers(around.edges(), around.nodes.size()).numbers(around.nodes).end();
      });
  progress.end();

  printf1("Number of classes: %d\n", classes.size());
  // Only the value 2 asks for a record per member; anything else puts a class on one record.
  const ListLayout layout = pm.PMPRNO == 2 ? ListLayout::record_per_node : ListLayout::one_record;
  for (Index i = 0; i < std::ssize(classes); ++i) {
    const NodeClass& alike = classes[i];
    // The lambda supplies the columns in front of the members: class number from 1, size and edges
    // of the neighbourhood, and number of members.
    task->out.list(alike.members, layout,
                   [&] { task->out.integers(i + 1, alike.size, alike.edges, alike.members.size()); });
  }
  return task->report_with(protocol);
}

Status gcset(Command& command) {
  auto task = start_task(command, "Compact sets.", distance_graph);
  if (!task) return Status::failed;
  const TreeMethod method = task->pm.PMALG == 2 ? TreeMethod::prim : TreeMethod::kruskal;
  printf1("MST algorithm: %s.\n", name_of(method));
  const Graph graph = task->graph();
  const Components components = find_components(graph);
  // The forest must come from the same `components` as the listing below, which uses the position
  // of a list in `sets` as its component number.
  const Lists<CompactSet> sets = g_cset(graph, spanning_forest(graph, components, method, Goal::minimum));

  ProgressLine progress("Component", graph.size() > 500);
  for (Index component = 0; component < sets.size(); ++component) {
    progress.show(component + 1);
    Index number = 0;
    for (const CompactSet& set : sets[component]) {
      ++number;
      task->out.list(set.members, task->option(ListLayout::record_per_node), [&] {
        task->out.integers(component + 1, number, set.members.size()).real(set.diameter).real(set.leaving);
      });
    }
  }
  progress.end();
  std::optional<Records> distances = task->records(task->pm.PMF1d);
  // `sets.items()` runs over the sets of all components together, so one contraction serves the
  // whole graph and `g_cset_df` then walks it by component.
  if (distances) g_cset_df(*distances, components, contract(graph, sets.items()));

  newline();
  print_count("components", components);
  printf1("Number of compact sets: %d\n", sets.items().size());
  return task->report_with(distances);
}

Status gcliq(Command& command) {
  auto task = start_task(command, "Cliques.", any_graph);
  if (!task) return Status::failed;
  const bool by_triangles = task->pm.PMALG == 2;
  // The task was started with `any_graph` because the requirement depends on the algorithm: the
  // triangle method needs an edge list, the other one accepts any undirected graph. The check must
  // stay ahead of the search.
  if (failed(gdd_tcheck(by_triangles ? undirected_edge_list : undirected_graph))) return Status::failed;
  // A size below the minimum of the algorithm is replaced by 3, not raised to that minimum. PMMin
  // = 2 is kept for Bron-Kerbosch but becomes 3 for Harary-Ross; PMMin = 1 becomes 3 for both.
  const int min_size = task->pm.PMMin >= (by_triangles ? 3 : 2) ? task->pm.PMMin : default_clique_size;
  printf1("Algorithm: %s\n", by_triangles ? "Harary-Ross." : "Bron-Kerbosch.");

  const Graph graph = task->graph();
  const Components components = find_components(graph);
  const CliqueCounts counts =
      write_cliques(*task, graph, components, min_size, by_triangles ? g_cliq_2 : g_cliq);
  print_count("components", components);
  printf1("Components with at least %d members: %d\n", min_size, counts.large_components);
  // `write_cliques` ends one record per clique, so the record count is the clique count.
  printf1("Cliques with at least %d members: %d\n", min_size, task->out.count());
  printf1("Maximal clique size: %d\n", counts.largest);
  return task->out.report();
}

Status ggcliq(Command& command) {
  auto task = start_task(command, "Generalized cliques.", undirected_edge_list);
  if (!task) return Status::failed;
  const ParameterStore& pm = task->pm;
  const SetKind kind = task->option(SetKind::clubs);
  // A path length counts only if it was given and is not negative; otherwise it is 1, which asks
  // for direct neighbours when edges have length 1. The size is never below 3: PMMin = 2 gives 3,
  // PMMin = 5 stays 5.
  const Closeness closeness{pm.PMSCFlg && pm.PMSC >= 0 ? pm.PMSC : 1,
                            std::max(pm.PMMin, default_clique_size)};
  const int max_sets = positive_or(pm.PMMax, default_max_sets);
  printf1("Option %d: %s (max path length: %lg, min size: %d).\n", static_cast<int>(kind),
          name_in(set_kind_names, kind), closeness.max_length, closeness.min_size);
  printf1("Algorithm: %s\n", pm.PMALG == 2 ? "enumerative." : "agglomerative.");

  const Graph graph = task->graph();
  ProgressLine progress("Node", graph.size() >= 50);
  auto sets = g_gclfind(graph, closeness, max_sets, [&](Node node) { progress.show(node + 1); });
  progress.end();
  // An empty result object means that the sets did not fit into `max_sets`; finding no sets is not
  // an error and just writes no records.
  if (!sets) return fail("Error: insufficient storage with max = %d.\n", max_sets);
  // Clans are the found sets that pass a further check, so the list is filtered in place. Clubs
  // are derived from the found sets and replace the list. Cliques are written as found.
  if (kind == SetKind::clans) {
    std::erase_if(*sets, [&](const Nodes& set) { return !g_gclcheck(graph, set, closeness.max_length); });
  }
  if (kind == SetKind::clubs) sets = g_gclclubs(graph, *sets, closeness);
  for (const Nodes& set : *sets) task->out.integers(task->out.count() + 1, set.size()).numbers(set).end();
  return task->out.report();
}

}  // namespace zub::graphs
