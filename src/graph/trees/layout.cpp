#include "graph/trees/layout.h"

#include <cmath>

namespace zub::graphs {
namespace {

constexpr double pi = 3.14159;  // as exact as a drawing needs it

Point step_from(Point start, double length, double angle) {
  return {start.x + length * std::cos(angle), start.y + length * std::sin(angle)};
}

/// Spreads subtrees, given in preorder, over a scale of coordinates or angles, and places them by it.
class Fan {
 public:
  explicit Fan(const TreeData& tree) : tree_(tree), values_(tree.size()) {}

  Index count_leaves(NodeSpan nodes) const {
    return std::ranges::count_if(nodes, [&](Node node) { return tree_.GT_SU[node] == no_node; });
  }

  /// The leaves, from the last to the first, get `first`, `first + step`, ...; other nodes the mean of their
  /// children.
  void spread(NodeSpan nodes, double first, double step) {
    Index leaves = 0;
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
      const Nodes children = tree_.children(*node);
      double sum = 0;
      for (const Node child : children) sum += values_[child];
      values_[*node] = children.empty() ? first + step * leaves++ : sum / std::ssize(children);
    }
  }

  double value(Node node) const { return values_[node]; }

  /// Puts each node at the end of its edge from its parent, with its value as the angle.
  void place(NodeSpan nodes, Positions& positions) const {
    for (const Node node : nodes) {
      positions[node] = step_from(positions[tree_.GT_PR[node]], tree_.GT_EV[node], values_[node]);
    }
  }

 private:
  const TreeData& tree_;
  Array<double> values_;
};

/// For each node the sum of `length(node)` over the way from the root.
template <class Length>
Array<double> depths(const TreeData& tree, Length length) {
  Array<double> result(tree.size());
  for (const Node node : tree.preorder(tree.GT_RT)) {
    if (node != tree.GT_RT) result[node] = result[tree.GT_PR[node]] + length(node);
  }
  return result;
}

Array<double> distances_from_root(const TreeData& tree) {
  return depths(tree, [&](Node node) { return tree.GT_EV[node]; });
}

/// The nodes from `node` up to the root.
Nodes way_to_root(const TreeData& tree, Node node) {
  Nodes way;
  for (; node != no_node; node = tree.GT_PR[node]) way.push_back(node);
  return way;
}

/// The path through the root between the two deepest nodes of different branches, without these two.
Nodes find_axis(const TreeData& tree) {
  Array<double> levels = depths(tree, [](Node) { return 1; });
  const auto deepest = [&] { return static_cast<Node>(std::ranges::max_element(levels) - levels.begin()); };
  Nodes axis = way_to_root(tree, deepest());
  for (const Node node : tree.preorder(axis[axis.size() - 2])) levels[node] = 0;
  const Nodes other_half = way_to_root(tree, deepest());
  axis.insert(axis.end(), other_half.rbegin() + 1, other_half.rend() - 1);
  axis.erase(axis.begin());
  return axis;
}

class AxialLayout {
 public:
  explicit AxialLayout(const TreeData& tree)
      : tree_(tree),
        distances_(distances_from_root(tree)),
        on_axis_(tree.size()),
        fan_(tree),
        positions_(tree.size()) {}

  Positions run() {
    const Nodes axis = find_axis(tree_);
    for (const Node node : axis) on_axis_[node] = true;
    for (Index i = 1; i < std::ssize(axis); ++i) {
      const Node child = tree_.GT_PR[axis[i]] == axis[i - 1] ? axis[i] : axis[i - 1];
      positions_[axis[i]].x = positions_[axis[i - 1]].x + tree_.GT_EV[child];
    }
    place_end_leaves(axis.front(), pi / 2);
    place_end_leaves(axis.back(), -pi / 2);

    double side = 1;
    for (Index i = 1; i + 1 < std::ssize(axis); ++i) {
      if (branches(axis[i]).empty()) continue;
      place_branches(axis[i], side, positions_[axis[i - 1]].x, positions_[axis[i + 1]].x);
      side = -side;
    }
    return positions_;
  }

 private:
  /// The children off the axis.
  Nodes branches(Node node) const {
    Nodes children = tree_.children(node);
    std::erase_if(children, [&](Node child) { return on_axis_[child]; });
    return children;
  }

  /// Spreads the leaves at an end of the axis over the half circle that begins at `angle`.
  void place_end_leaves(Node end, double angle) {
    const Index degree = std::ssize(tree_.children(end)) + (end != tree_.GT_RT);
    for (const Node leaf : branches(end)) {
      angle += pi / degree;
      positions_[leaf] = step_from(positions_[end], tree_.GT_EV[leaf], angle);
    }
  }

  /// Places what hangs from an inner node of the axis above it (`side` 1) or below (-1): straight up to the
  /// first fork, then as a fan that keeps between the neighbours on the axis, which stand at `left` and
  /// `right`.
  void place_branches(Node fork, double side, double left, double right) {
    Nodes children = branches(fork);
    for (; children.size() == 1; children = branches(fork)) {
      const Point below = positions_[fork];
      fork = children.front();
      positions_[fork] = {below.x, below.y + side * tree_.GT_EV[fork]};
    }
    if (children.empty()) return;

    Nodes nodes;
    double reach = 0;
    for (const Node child : children) {
      for (const Node node : tree_.preorder(child)) {
        nodes.push_back(node);
        reach = std::max(reach, distances_[node] - distances_[fork]);
      }
    }
    const auto limit = [&](double room) { return room < reach ? std::acos(room / reach) : pi / 4; };
    const double first = limit(right - positions_[fork].x);
    const double last = pi - limit(positions_[fork].x - left);
    const double step = (last - first) / (fan_.count_leaves(nodes) - 1);
    fan_.spread(nodes, side * first, side * step);
    fan_.place(nodes, positions_);
  }

  const TreeData& tree_;
  Array<double> distances_;
  Flags on_axis_;
  Fan fan_;
  Positions positions_;
};

}  // namespace

Positions radial_layout(const TreeData& tree) {
  const Nodes nodes = tree.preorder(tree.GT_RT);
  Fan fan(tree);
  fan.spread(nodes, 0, -2 * pi / fan.count_leaves(nodes));
  Positions positions(tree.size());
  fan.place(NodeSpan(nodes).subspan(1), positions);
  return positions;
}

Positions hierarchical_layout(const TreeData& tree) {
  constexpr double leaf_distance = 50;
  Fan fan(tree);
  fan.spread(tree.preorder(tree.GT_RT), 0, leaf_distance);
  const Array<double> distances = distances_from_root(tree);
  Positions positions;
  for (Node node = 0; node < tree.size(); ++node) positions.push_back({fan.value(node), distances[node]});
  return positions;
}

std::optional<Positions> axial_layout(const TreeData& tree) {
  if (tree.is_end(tree.GT_RT)) return std::nullopt;
  return AxialLayout(tree).run();
}

}  // namespace zub::graphs
