// ptree and pltree: a graph that is a tree, written and drawn.

#include "graph/commands.h"
#include "graph/handlers/task.h"
#include "graph/trees/layout.h"
#include "plot/file/plot_object.h"

namespace zub::graphs {
namespace {

/// Numbered as in pl=.
enum class Layout { radial = 1, hierarchical, axial };

// In the order of Layout, because name_in takes the entry at the choice's number minus 1.
constexpr std::string_view layout_names[] = {"radial", "hierarchical", "axial"};

/// The node that rt= names; `no_node` without that option.
std::optional<Node> get_root(const ParameterStore& pm) {
  // Two kinds of nothing are kept apart: no_node means that no root was asked for, an empty
  // optional that the one asked for does not exist.
  if (pm.PMRT <= 0) return no_node;
  const Node root = current_graph()->gdd_fndni(pm.PMRT);
  if (root == no_node) return fail("Error: root node %d not available.\n", pm.PMRT);
  return root;
}

std::optional<TreeData> read_tree(const ParameterStore& pm, int gn) {
  const auto root = get_root(pm);
  if (!root) return std::nullopt;
  auto tree = g_tree(current_graph()->view(gn), *root);
  if (!tree) return fail("Error: current graph is not a tree.\n");
  // Prints the root stored in the tree, since the user may not have named one.
  printf1("Selected root: %d\n", current_graph()->gdd_node(tree->GT_RT));
  return tree;
}

std::optional<Positions> pl_tree(const TreeData& tree, Layout layout) {
  if (layout == Layout::radial) return radial_layout(tree);
  if (layout == Layout::hierarchical) return hierarchical_layout(tree);
  return axial_layout(tree);
}

/// How the positions of a layout become user coordinates along one axis.
struct Scale {
  double factor = 0;
  double start = 0;  ///< where the lowest position goes

  Scale(const PlotAxis& axis, double range) {
    constexpr double margin = 0.07;
    // Leaves 7% free at both ends: an axis range of 100 and positions spanning 4 give a factor of
    // 0.86 * 100 / 4 = 21.5 and a start 7 above PA1. If the positions have no extent, the factor
    // stays 0 and they land in the middle of the axis.
    if (range > 0) factor = (1 - 2 * margin) * axis.range() / range;
    start = axis.PA1 + (range > 0 ? margin : 0.5) * axis.range();
  }
};

/// Turns the positions into user coordinates that fill the plot area. A hierarchy hangs from the top; the
/// other layouts keep their angles.
void fit_to_plot(Positions& positions, Layout layout) {
  const PlotCoordinates& system = plot_coordinates();
  const Extent extent(positions);
  Scale x(system.x, extent.size().x);
  Scale y(system.y, extent.size().y);
  if (layout != Layout::hierarchical && x.factor > 0 && y.factor > 0) {
    const Point mm_per_unit{system.x.mm / system.x.range(), system.y.mm / system.y.range()};
    // Compares both scales in millimetres per layout unit and takes the smaller, so that the
    // drawing fits both ways. With factors 20 and 10 and 1 and 1.5 mm per user unit, the scales
    // are 20 and 15 mm. The common 15 mm turns the factors into 15 and 10.
    const double common = std::min(x.factor * mm_per_unit.x, y.factor * mm_per_unit.y);
    x.factor = common / mm_per_unit.x;
    y.factor = common / mm_per_unit.y;
  }
  for (Point& point : positions) {
    // For a hierarchy the heights are turned over, so the positions with the smallest y end up at
    // the top.
    const double height = layout == Layout::hierarchical ? extent.high.y - point.y : point.y - extent.low.y;
    point = {x.start + x.factor * (point.x - extent.low.x), y.start + y.factor * height};
  }
}

void draw_segment(PlotObject& object, Point from, Point to) {
  object.ps_2dplot(from, PathStep::move);
  object.ps_2dplot(to, PathStep::line);
  object.stroke();
}

Status draw_tree(const TreeData& tree, const Positions& positions, Layout layout, const ParameterStore& pm) {
  PlotObject object("tree-plot");
  object.gsave();
  object.ps_ltyp(pm.PMLT);
  object.ps_lwidth(pm.PMLW);
  for (Node node = 0; node < tree.size(); ++node) {
    // The root has no parent to draw a line to, so its parent entry must not be used as an index.
    if (node == tree.GT_RT) continue;
    Point end = positions[tree.GT_PR[node]];
    if (layout == Layout::hierarchical) {
      // The elbow has the x of the node and the y of the parent. For a node at (2, 1) under a
      // parent at (5, 3) it is (2, 3): a level line joins it to the parent, an upright one to the
      // node.
      const Point elbow{positions[node].x, end.y};
      draw_segment(object, elbow, end);
      end = elbow;
    }
    draw_segment(object, positions[node], end);
  }
  // PMNC limits the node indices that are looked at, not the labels drawn: nodes skipped below
  // count too. With PMFS at 0 or less there are no labels.
  const Index labelled = pm.PMFS > 0 ? std::min<Index>(pm.PMNC, tree.size()) : 0;
  // A loop of its own, after all lines are drawn, so that the white label boxes lie on top of
  // them.
  for (Node node = 0; node < labelled; ++node) {
    if (pm.PMNI != 0 && !tree.is_end(node)) continue;
    object.ps_nlab(current_graph()->gdd_node(node), to_plot(positions[node]), pm.PMFS, LabelBox::white);
  }
  return object.finish();
}

}  // namespace

Status ptree(Command& command) {
  auto task = start_task(command, "Print tree data structure.", any_graph);
  if (!task) return Status::failed;
  const auto tree = read_tree(task->pm, task->gn);
  if (!tree) return Status::failed;

  task->pm.PMFd->print("# tree data structure with root %d\n", task->data.gdd_node(tree->GT_RT));
  for (Node i = 0; i < tree->size(); ++i) {
    // Record i joins edge i and node i, which need not belong together. A tree has one edge fewer
    // than nodes, so with 5 nodes the fifth record has 0 0 in place of an edge.
    const bool has_edge = i < std::ssize(tree->GT_EI);
    task->out.node(i).integers(has_edge ? tree->GT_EI[i] + 1 : 0, has_edge ? tree->GT_EJ[i] + 1 : 0);
    task->out.real(tree->GT_EV[i]).integers(tree->GT_PR[i] + 1, tree->GT_SU[i] + 1, tree->GT_FR[i] + 1).end();
  }
  return task->out.report();
}

Status pltree(Command& command) {
  // Does not go through start_task, because this command has no output file on its right-hand
  // side.
  if (!command.check_cmd(Echo::full) || failed(check_ps())) return Status::failed;
  print_title("Plot tree.");
  const ParameterStore* pm = command.parm(Rhs::none, Need::optional);
  // Missing parameters lead to an empty gn, so the single test below covers both failures.
  const auto gn = pm ? gdd_check(pm->PMGN) : std::nullopt;
  if (!gn || failed(gdd_tcheck(distance_graph))) return Status::failed;
  const auto tree = read_tree(*pm, *gn);
  if (!tree) return Status::failed;

  // A number outside 1 to 3 selects the axial layout.
  const Layout layout = numbered_or(pm->PMPLFlg, Layout::axial, Layout::axial);
  printf1("Type of drawing: %d (%s)\n", static_cast<int>(layout), name_in(layout_names, layout));
  auto positions = pl_tree(*tree, layout);
  // A layout that cannot be made is reported but is no failure. The plot object is created later,
  // in draw_tree, so nothing has been drawn yet.
  if (!positions) {
    printf1("Unable to plot this tree, try another root.\n");
    return Status::ok;
  }
  fit_to_plot(*positions, layout);
  if (failed(draw_tree(*tree, *positions, layout, *pm))) return Status::failed;
  printf1("PostScript output written to: %s\n", plot_file().PSFName());
  return Status::ok;
}

}  // namespace zub::graphs
