// gdd and mdefg: from the data matrix to the graph, and from the graph to a matrix.

#include "graph/commands.h"
#include "graph/definition/construction.h"
#include "graph/definition/description.h"
#include "graph/handlers/task.h"
#include "store/matrix_errors.h"

namespace zub::graphs {
namespace {

// Looked up with PMOPT - 1, so option 1 is the edge list and option 7 the full matrix. The same
// number is cast to Storage, so a new kind of storage has to be added at the same place in both.
constexpr std::string_view storage_names[] = {"edge list",
                                              "pointer to adjacency matrix",
                                              "lower triangle",
                                              "upper triangle",
                                              "lower triangle plus diagonal",
                                              "upper triangle plus diagonal",
                                              "full adjacency matrix"};

/// The type that gt= asks for; triangles are undirected.
GraphType graph_type(const ParameterStore& pm, Storage storage) {
  const GraphType type = pm.PMGT > 0 ? static_cast<GraphType>(pm.PMGT) : GraphType::directed_valued;
  // Relies on the four triangle forms standing next to each other in Storage.
  const bool is_triangle = storage >= Storage::lower_triangle && storage <= Storage::upper_with_diagonal;
  // Works because the undirected types are numbered below the directed ones, with
  // undirected_valued the highest of them. The default directed_valued is lowered to it, while a
  // smaller type is kept as asked for.
  return is_triangle ? std::min(type, GraphType::undirected_valued) : type;
}

Status make_permanent(GraphData& data) {
  if (data.GD_TYP != Storage::edge_list) {
    printf1("Warning: perm parameter requires option 1 (edge list).\n");
    printf1("Graph data not permanently saved.\n");
    // Not a failure: the graph is still valid, and define_graph goes on to make it the current
    // one, only without saving it.
    return Status::ok;
  }
  if (failed(save_values(data))) return Status::failed;
  print_title("Saved data for permanent use.");
  return Status::ok;
}

Status define_graph(Command& command) {
  // The old graph goes first, so a definition that fails further down leaves no current graph
  // instead of the previous one.
  gdd_free();
  print_title("New graph data.");
  const ParameterStore* pm = command.parm(Rhs::variables, Need::required);
  if (!pm) return Status::failed;
  if (pm->PMOPT > std::ssize(storage_names)) return fail("Error: possible options are: 1 - 7.\n");
  printf1("Option %d: %s.\n", pm->PMOPT, storage_names[pm->PMOPT - 1]);

  const auto storage = static_cast<Storage>(pm->PMOPT);
  auto data = build_graph(storage, graph_type(*pm, storage), static_cast<PairRule>(pm->PMGTT), pm->PMVIdx);
  if (!data) return Status::failed;
  gdd_info(*data);
  print_title("\nSuccessfully created new graph data structure.");
  if (pm->PMProtFd) {
    write_protocol(*pm->PMProtFd, *data);
    if (failed(pm->PMProtFd->check())) return Status::failed;
  }
  if (pm->PMPERM == 1 && failed(make_permanent(*data))) return Status::failed;
  // Comes last because it moves the graph out of `data`: the description, the protocol and the
  // saving all read it before. It also means that a graph whose protocol or saving failed does not
  // become current.
  set_current_graph(std::move(*data));
  return Status::ok;
}

// The defaults hold when mdefg is given without a list: graph 1, with no_edge in the cells that
// have no edge.
struct MatrixOptions {
  int gn = 1;
  double missing = no_edge;
};

bool read_matrix_option(Scanner& scan, MatrixOptions& options) {
  if (scan.accept("gn=")) {
    // A number that cannot be read becomes -1 and is refused together with negative ones, so one
    // test covers both.
    options.gn = scan.integer().value_or(-1);
    return options.gn >= 0;
  }
  // An unknown keyword and an unreadable value both leave this empty, and the caller reports
  // either as a syntax error.
  const auto missing = scan.accept("sc=") ? scan.real() : std::nullopt;
  if (missing) options.missing = *missing;
  return missing.has_value();
}

/// Reads the optional list of mdefg and the '=' behind it.
std::optional<MatrixOptions> read_matrix_options(Scanner& scan) {
  MatrixOptions options;
  // "(gn=2,sc=0)=" sets graph 2 and the value 0 for missing edges. The loop body runs before the
  // first test, so an empty pair of brackets is an error, while leaving the list out is not.
  if (scan.accept('(')) {
    do {
      if (!read_matrix_option(scan, options)) return mat_err(MatrixError::syntax);
    } while (scan.accept(','));
    if (!scan.accept(')')) return mat_err(MatrixError::syntax);
  }
  if (!scan.accept('=')) return mat_err(MatrixError::syntax);
  return options;
}

}  // namespace

Status gdd(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  // Three forms: nothing behind the command describes the current graph, "=off" removes it, and
  // anything else is taken as a new definition.
  if (command.arguments().empty()) {
    printf1("Current relational (graph) data.\n");
    if (current_graph()) {
      gdd_info(*current_graph());
    } else {
      printf1("not defined.\n");
    }
    return Status::ok;
  }
  if (command.arguments() != "=off") return define_graph(command);
  if (current_graph()) {
    gdd_free();
    print_title("Removed graph data structure.");
  }
  return Status::ok;
}

Status mdefg(Command& command) {
  const MatrixCommandScope scope(command.text());
  printf2("%s\n", command.text());
  Scanner scan(command.arguments());
  const auto options = read_matrix_options(scan);
  // The name is read only when the options were understood, so a single mistake is not reported
  // twice.
  const auto name = options ? require_mname(scan) : std::nullopt;
  if (!name) return Status::failed;
  if (!scan.at_end()) return mat_err(MatrixError::syntax);
  // Must succeed before current_graph is dereferenced below.
  const auto gn = gdd_check(options->gn);
  if (!gn) return Status::failed;

  const Graph graph = current_graph()->view(*gn);
  auto values = allocate_matrix(graph.size(), graph.size());
  if (!values) return Status::failed;
  // Fills the entire matrix first, the diagonal included; the arcs then overwrite the cells that
  // have an edge. In the other order the values would be lost.
  values->fill(options->missing);
  for (Node node = 0; node < graph.size(); ++node) {
    for (const Arc& arc : graph.arcs(node)) (*values)(node, arc.to) = arc.value;
  }
  return mat_newmat(*name, std::move(*values), command.text()) ? Status::ok : Status::failed;
}

}  // namespace zub::graphs
