#pragma once

// The one current graph, as gdd defined it over the data matrix. It is a multigraph: each value variable is a
// graph, numbered from 1, on the common nodes. Unless they were saved, the values stay in the data matrix.

#include "base/matrix.h"
#include "graph/core/graph.h"
#include "store/variables.h"

namespace zub::graphs {

/// How the data matrix holds the graph; numbered as in opt=. The tables have a case for each cell, row by
/// row.
enum class Storage {
  edge_list = 1,  ///< a case, or row, for each edge
  pointers,       ///< the same, found through a table of all pairs
  lower_triangle,
  upper_triangle,
  lower_with_diagonal,
  upper_with_diagonal,
  full_matrix,
};

/// Numbered as in gt=.
enum class GraphType { undirected_unvalued = 1, undirected_valued, directed_unvalued, directed_valued };

/// How an undirected valued graph combines the two directions of a pair; numbered as in gt(k)=.
enum class PairRule { minimum = 1, maximum, sum };

inline constexpr int no_row = -1;

/// An entry of the forward list of a node. An undirected graph lists a row at both of its nodes, and there
/// one entry serves a row of each direction.
struct ForwardEntry {
  Node GD_FPI;           ///< the neighbour
  int GD_FPK;            ///< the row that leads to it, or `no_row`
  int GD_FPK1 = no_row;  ///< in an undirected graph, the row that leads back from it
};

struct BackwardEntry {
  Node GD_BPI;  ///< the predecessor
  int GD_BPK;   ///< the row that leads from it
};

/// How a view of an edge list shows a pair that several rows join.
enum class Repeats {
  once,     ///< as one edge
  per_row,  ///< as an edge for each row that is one in the graph, each with the value of the pair
};

/// What gdd counted in one graph. A later change of the values does not reach these numbers.
struct EdgeCounts {
  Index GD_NE = 0;      ///< edges
  Index GD_NL = 0;      ///< loops
  double GD_EVMax = 0;  ///< the largest value
};

struct GraphData {
  Storage GD_TYP;
  GraphType GD_GT;
  PairRule GD_GTT;
  int GD_NOC = 0;            ///< number of cases
  int GD_NP = 0;             ///< number of nodes
  VariableId GD_EI = -1;     ///< the first node variable, if there are rows
  VariableId GD_EJ = -1;     ///< the second
  VariableList GD_EV;        ///< the value variable of each graph
  Array<EdgeCounts> counts;  ///< of each graph
  Array<int> GD_ND;          ///< if there are rows, the node numbers in ascending order

  Lists<ForwardEntry> forward;    ///< of an edge list: by neighbour, then by row
  Lists<BackwardEntry> backward;  ///< of a directed edge list: likewise
  Grid<int> GD_APtr;              ///< with `pointers`: the row of each pair plus 1, or 0

  bool GD_PERM = false;  ///< the values were saved, so the graph no longer depends on the data matrix
  Grid<float> GD_EP;     ///< the saved values: a row for each case, a column for each graph

  int GD_NG() const { return static_cast<int>(GD_EV.size()); }  ///< number of graphs
  int GD_NDMAX() const { return gdd_node(GD_NP - 1); }          ///< the largest node number
  Index GD_FPMax() const { return forward.longest(); }          ///< length of the longest forward list
  Index GD_BPMax() const { return backward.longest(); }         ///< length of the longest backward list

  bool has_rows() const { return GD_TYP == Storage::edge_list || GD_TYP == Storage::pointers; }
  bool is_directed() const {
    return GD_GT == GraphType::directed_unvalued || GD_GT == GraphType::directed_valued;
  }
  bool is_valued() const {
    return GD_GT == GraphType::undirected_valued || GD_GT == GraphType::directed_valued;
  }

  /// The number by which users know a node.
  int gdd_node(Node node) const { return has_rows() ? GD_ND[node] : node + 1; }

  /// The node with this number, or `no_node`.
  Node gdd_fndni(int number) const;

  /// The value of a case in graph `k`; `no_edge` for `no_row`.
  double gdd_ev(int row, int k) const;

  /// The value of a pair in graph `k` under the rules of the graph type, or `no_edge`. Of several rows for
  /// one direction, the first that is an edge counts.
  double gdd_adj(Node from, Node to, int k) const;

  /// The numbers of successors and predecessors other than the node itself. In an edge list, each entry
  /// counts.
  Index g_suc(Node node, int k) const;
  Index g_pre(Node node, int k) const;
  bool g_loop(Node node, int k) const { return is_edge(gdd_adj(node, node, k)); }

  /// Graph `k` as `gdd_adj` reads it.
  Graph view(int k, Repeats repeats = Repeats::once) const;

  /// Graph `k` of a directed edge list with each row as an edge of its own and with the stored values, even
  /// if the graph is unvalued.
  Graph view_of_rows(int k) const;
};

/// The current graph; null when there is none.
const GraphData* current_graph();

void set_current_graph(GraphData data);

/// Removes the current graph, saved or not.
void gdd_free();

}  // namespace zub::graphs
