/*
 * Takes a command from its text to a Task: echo, title and parameters first, then the choice of
 * graph, then the checks of its type. Each step prints its own message on failure and hands back
 * an empty result, which the caller passes on as a failed status. The order matters, since later
 * steps use what earlier ones have established.
 */
#include "graph/handlers/task.h"

#include "graph/definition/description.h"

namespace zub::graphs {

std::optional<int> gdd_check(int k, DefaultGraph otherwise) {
  const GraphData* data = current_graph();
  if (!data) return fail("Error: no graph data defined.\n");
  if (k > data->GD_NG()) return fail("Error: graph number %d not defined.\n", k);
  // With gn=0 and a single graph the answer is 1, even if the default is all graphs. With three
  // graphs and that default it stays 0, which means the multigraph.
  if (k == all_graphs && (otherwise == DefaultGraph::first || data->GD_NG() == 1)) k = 1;
  if (k == all_graphs) {
    printf1("Using multigraph %s\n", type_text(*data));
  } else {
    printf1("Using graph number %d %s\n", k, type_text(*data));
  }
  return k;
}

std::optional<std::pair<int, int>> gdd_check2(int first, int second) {
  const GraphData* data = current_graph();
  if (!data) return fail("Error: no graph data defined.\n");
  // The default applies only if neither number is given. The pair 3 and 0 fails below, and so does
  // the default pair when there is just one graph.
  if (first <= 0 && second <= 0) {
    first = 1;
    second = 2;
  }
  if (std::min(first, second) < 1 || std::max(first, second) > data->GD_NG()) {
    return fail("Error: at least one graph number not defined.\n");
  }
  printf1("Using graphs %d and %d %s\n", first, second, type_text(*data));
  return std::pair(first, second);
}

Status gdd_tcheck(const Needs& needs) {
  // Dereferences the current graph without a test, so gdd_check has to succeed first.
  const GraphData& data = *current_graph();
  if (needs.edge_list && data.GD_TYP != Storage::edge_list) {
    return fail("Error: need a graph defined with gdd option 1 (edge list).\n");
  }
  if (needs.direction == Direction::undirected && data.is_directed())
    return fail("Error: graph must be undirected.\n");
  if (needs.direction == Direction::directed && !data.is_directed())
    return fail("Error: graph must be directed.\n");
  if (needs.valuation == Valuation::unvalued && data.is_valued())
    return fail("Error: graph must be unvalued.\n");
  if (needs.valuation == Valuation::valued && !data.is_valued())
    return fail("Error: graph must be valued.\n");
  return Status::ok;
}

const ParameterStore* read_command(Command& command, std::string_view title) {
  if (!command.check_cmd(Echo::short_form)) return nullptr;
  print_title(title);
  return command.parm(Rhs::output_file, Need::required);
}

std::optional<Records> Task::records(const ParameterFile& file) const {
  if (!file) return std::nullopt;
  return Records(*file, pm);
}

Status Task::report_with(std::optional<Records>& other) {
  if (failed(out.report())) return Status::failed;
  // A second file without records is passed over in silence and does not affect the status.
  return other && other->count() > 0 ? other->report() : Status::ok;
}

std::optional<Task> start_task(Command& command, std::string_view title, const Needs& needs,
                               DefaultGraph otherwise) {
  const ParameterStore* pm = read_command(command, title);
  if (!pm) return std::nullopt;
  const auto gn = gdd_check(pm->PMGN, otherwise);
  // The order of the two tests matters: gdd_tcheck runs only once gdd_check has found a graph.
  if (!gn || failed(gdd_tcheck(needs))) return std::nullopt;
  // The task refers to the parameters and the current graph without owning them, so it must not
  // outlive either.
  return Task{*pm, *current_graph(), *gn, Records(*pm->PMFd, *pm)};
}

void print_count(std::string_view what, const Components& components) {
  printf1("Number of %s: %d", what, components.size());
  if (const Index isolated = components.isolated(); isolated > 0)
    printf1(" [includes %d isolated nodes]", isolated);
  newline();
}

}  // namespace zub::graphs
