// plg: a diagram whose nodes and edges are the items of the parameter list.

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "base/constants.h"
#include "base/conversion.h"
#include "base/scanner.h"
#include "plot/commands.h"
#include "plot/diagram/drawing.h"
#include "plot/draw/common.h"

namespace zub {
namespace diagram {
namespace {

constexpr int default_max_nodes = 100;
constexpr double default_node_height = 4;  // mm

int max_nodes(Scanner list) {
  const auto given = list.accept("(nmax=") ? list.integer() : std::nullopt;
  // An empty optional compares as less than 0, so a missing or unreadable number gives the default
  // just as 0 or a negative one does.
  return given > 0 ? *given : default_max_nodes;
}

/// Passes (parameters)=number,number; false unless that is what follows, up to the end of an item.
bool skip_item_body(Scanner& scan) {
  // For node(n=1)=30,40 this passes the parentheses, the equals sign and both numbers. A comma
  // after the item is left for the loop in for_each_item, but the parenthesis that closes the
  // whole list is consumed.
  if (!scan.accept('(')) return false;
  scan.take_until(")");
  if (!scan.accept(")=")) return false;
  scan.skip_dbl();
  scan.take(1);
  scan.skip_dbl();
  return scan.peek() == ',' || scan.accept(')');
}

/// Echoes and parses every item of the list that begins with `word`, and hands it to `take`.
Status for_each_item(Scanner list, std::string_view word,
                     const std::function<Status(const ParameterStore&)>& take) {
  // The scanner is a copy, so each call starts again at the head of the list. Items with another
  // word are passed over without a message, and the first failure ends the loop.
  for (bool more = list.accept('('); more; more = list.accept(',')) {
    const Scanner start = list;
    if (!list.accept(word)) {
      list.skip_nc();
      continue;
    }
    if (!skip_item_body(list)) return fail(Message::syntax);
    Command item(std::string(list.since(start)), word.size());
    printf1("> %s\n", item.text());
    const ParameterStore* pm = item.parm(Rhs::two_numbers, Need::required);
    if (!pm || failed(take(*pm))) return Status::failed;
  }
  return Status::ok;
}

Node node_from(const ParameterStore& pm) {
  // Without a positive gt= the node is a circle.
  const Shape shape = pm.PMGT > 0 ? static_cast<Shape>(pm.PMGT) : Shape::circle;
  const double height = pm.PMRDA < EPSI1 ? default_node_height : pm.PMRDA;
  // With no sizes given, a rectangle is 4 mm high and 8 mm wide. A rounded box has its caps added
  // to that width, which makes 12 mm in all.
  double width = pm.PMRDB < EPSI1 ? 2 * height : pm.PMRDB;
  if (shape == Shape::circle || shape == Shape::square) width = height;
  return {.number = pm.PMN,
          .centre = to_plot({pm.PMRHSA, pm.PMRHSB}),
          .shape = shape,
          .half_width = mm_to_points(width / 2),
          .half_height = mm_to_points(height / 2),
          .pen = {pm.PMLT, pm.PMLW},
          .gray = fill_gray(pm).value_or(1),
          .label_size = pm.PMFSFlg ? pm.PMFS : height / 2,
          .label = pm.PMSTR};
}

Edge edge_from(const ParameterStore& pm, const Node& source, const Node& target) {
  // The edge refers to its nodes without copying them, so they must outlive it.
  Edge edge{.source = source,
            .target = target,
            .radius = mm_to_points(pm.PMRDA),
            .loop_position = pm.PMDIR,
            .pen = {pm.PMLT, pm.PMLW},
            .label_size = pm.PMFS};
  if (has_arrow(pm)) edge.arrow = {mm_to_points(pm.PMA1), mm_to_points(pm.PMA2)};
  if (pm.PMICFlg) edge.label = pm.PMIC;
  return edge;
}

std::optional<Array<Node>> read_nodes(const Scanner& list, int limit) {
  Array<Node> nodes;
  const Status status = for_each_item(list, "node", [&](const ParameterStore& pm) -> Status {
    // Tested before the node is added, so exactly `limit` nodes are accepted.
    if (std::ssize(nodes) == limit) return fail("Error: exceeded max number of nodes.\n");
    nodes.push_back(node_from(pm));
    return Status::ok;
  });
  if (failed(status)) return std::nullopt;
  return nodes;
}

Status draw_edges(PlotObject& object, const Scanner& list, std::span<const Node> nodes) {
  std::unordered_map<int, const Node*> by_number;
  // The pointers lead into the caller's list, which must not grow meanwhile. Of several nodes with
  // the same number the last one gets the edges, though all are drawn.
  for (const Node& node : nodes) by_number[node.number] = &node;

  const auto try_to_draw = [&](const ParameterStore& pm) {
    // For an edge the two numbers after the equals sign are node numbers, not coordinates.
    const auto source = by_number.find(saturated_int(pm.PMRHSA));
    const auto target = by_number.find(saturated_int(pm.PMRHSB));
    if (source == by_number.end() || target == by_number.end()) return false;
    const Edge edge = edge_from(pm, *source->second, *target->second);
    const auto route = find_route(edge);
    if (route) draw_edge(object, edge, *route);
    return route.has_value();
  };
  return for_each_item(list, "edge", [&](const ParameterStore& pm) {
    // An unknown node or a missing route costs only this edge; the rest of the diagram is still
    // drawn.
    if (!try_to_draw(pm)) printf1("Cannot draw this edge.\n");
    return Status::ok;
  });
}

}  // namespace
}  // namespace diagram

Status pl_plg(Command& command) {
  if (!check_pcmd(command, Echo::short_form)) return Status::failed;
  print_title("Plot graph.");
  const Scanner list(command.arguments());
  const int limit = diagram::max_nodes(list);
  printf1("Max number of nodes: %d\n", limit);

  PlotObject object("graph");
  // All nodes are read before any edge, so an edge may precede its nodes in the list.
  const auto nodes = diagram::read_nodes(list, limit);
  if (!nodes || failed(diagram::draw_edges(object, list, *nodes))) return Status::failed;
  diagram::plg_nodes(object, *nodes);
  return object.finish();
}

}  // namespace zub
