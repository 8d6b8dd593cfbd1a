/*
 * Orders columns so that strongly bonded ones become neighbours, or weakly bonded ones, depending
 * on the goal. column_bonds builds a symmetric matrix from the graph; be_cl1 grows the order from
 * one node, asking best_insertion for each next node and its place. Placed nodes keep their
 * relative order, so the result depends on the start.
 */
#include "graph/clustering/bond_energy.h"

#include "base/sorting.h"

namespace zub::graphs {
namespace {

struct Insertion {
  Node node;
  Index position;
};

/// The first of the insertions that change the criterion most towards the goal.
Insertion best_insertion(const Matrix& bonds, NodeSpan order, NodeSpan unplaced, Goal goal) {
  const Index size = std::ssize(order);
  // Insertions at either end break no bond, so the first and last entries stay 0.
  Array<double> broken(size + 1);  // the bond that an insertion at each position breaks
  for (Index position = 1; position < size; ++position)
    broken[position] = bonds(order[position - 1], order[position]);

  Insertion best{no_node, 0};
  double best_change = 0;
  for (const Node node : unplaced) {
    double left = 0;
    for (Index position = 0; position <= size; ++position) {
      const double right = position < size ? bonds(node, order[position]) : 0;
      // The right neighbour at this position is the left one at the next, so the exchange hands
      // its bond on.
      const double change = std::exchange(left, right) + right - broken[position];
      if (best.node == no_node || is_better(change, best_change, goal)) {
        best = {node, position};
        best_change = change;
      }
    }
  }
  return best;
}

}  // namespace

Matrix column_bonds(const Graph& graph) {
  Matrix bonds(graph.size(), graph.size());
  for (Node row = 0; row < graph.size(); ++row) {
    // A row with 2 in column 0 and 3 in column 1 adds 4 and 9 to the diagonal and 6 to both cells
    // beside it.
    for (const Arc& a : graph.arcs(row)) {
      for (const Arc& b : graph.arcs(row)) bonds(a.to, b.to) += a.value * b.value;
    }
  }
  return bonds;
}

BondOrdering be_cl1(const Matrix& bonds, Node start, Goal goal) {
  Nodes order{start};
  Nodes unplaced = identity_order(bonds.rows());
  std::erase(unplaced, start);
  while (!unplaced.empty()) {
    const auto [node, position] = best_insertion(bonds, order, unplaced, goal);
    order.insert(order.begin() + position, node);
    std::erase(unplaced, node);
  }
  double criterion = 0;
  for (Index position = 1; position < std::ssize(order); ++position) {
    criterion += 2 * bonds(order[position - 1], order[position]);
  }
  return {std::move(order), criterion};
}

}  // namespace zub::graphs
