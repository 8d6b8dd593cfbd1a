/*
 * Holds the one current graph and reads its pairs, whichever way the cases store them. A pair is
 * first turned into rows, by arithmetic or a pointer table in `case_of`, or by the sorted forward
 * list of an edge list. `gdd_ev` then fetches the value of a row, and `combined` applies the rules
 * of the graph type. Unless the values were saved, they are fetched anew at each call, so the
 * graph is registered with one callback that tells whether it depends on a variable and another
 * that discards it.
 */
#include "graph/definition/graph_data.h"

#include <optional>

#include "base/output.h"
#include "store/data_access.h"
#include "store/dependents.h"

namespace zub::graphs {
namespace {

std::optional<GraphData> current;

/// Whether the graph depends on a variable.
bool check_gdj(VariableId id) {
  if (!current || current->GD_PERM) return false;
  return id == current->GD_EI || id == current->GD_EJ || std::ranges::count(current->GD_EV, id) > 0;
}

void discard_unless_saved(bool verbose) {
  if (!current || current->GD_PERM) return;
  gdd_free();
  if (verbose) printf1("Removed graph data.\n");
}

/// The case that holds a pair, or `no_row`; not for edge lists.
int case_of(const GraphData& data, Index i, Index j) {
  // Nodes count from 0 here, and so do the cases. In the four triangular forms both orders of a
  // pair lead to the same case, since only `low` and `high` enter.
  const Index n = data.GD_NP;
  const Index low = std::min(i, j);
  const Index high = std::max(i, j);
  Index cell = no_row;
  switch (data.GD_TYP) {
    case Storage::edge_list: break;
    // The table holds the row plus 1, so its 0 for an absent pair becomes -1, which is `no_row`.
    case Storage::pointers: cell = data.GD_APtr(i, j) - 1; break;
    case Storage::lower_triangle: cell = i == j ? no_row : packed_size(high - 1) + low; break;
    // With 4 nodes, row 0 takes cases 0 to 2 and row 1 starts at case 3 with the pair (1, 2); so
    // (1, 3) gives 4 - 1 + 3 - 1 - 1 = 4.
    case Storage::upper_triangle: cell = i == j ? no_row : low * n - packed_size(low) + high - low - 1; break;
    case Storage::lower_with_diagonal: cell = packed_size(high) + low; break;
    case Storage::upper_with_diagonal: cell = low * n - packed_size(low - 1) + high - low; break;
    case Storage::full_matrix: cell = i * n + j; break;
  }
  return static_cast<int>(cell);
}

/// The value of a pair whose stored values are `there` and `back`.
double combined(const GraphData& data, double there, double back, bool is_loop) {
  // A loop is its own reverse, so its value must not be combined with itself.
  if (data.is_directed() || is_loop) back = no_edge;
  // After the swap a single existing direction stands in `there`, and the pair rule is reached
  // only when both exist. Values 2 and 5 then give 2, 5 or 7 by minimum, maximum or sum.
  if (!is_edge(there)) std::swap(there, back);
  if (!is_edge(there)) return no_edge;
  if (!data.is_valued()) return 1;
  if (!is_edge(back)) return there;
  switch (data.GD_GTT) {
    case PairRule::minimum: return std::min(there, back);
    case PairRule::maximum: return std::max(there, back);
    case PairRule::sum: break;
  }
  return there + back;
}

/// A neighbour of a node in one graph of an edge list.
struct Neighbour {
  Arc arc;     ///< the pair's value under the rules of the graph type
  Index rows;  ///< the entries that are edges of the graph
};

/// Takes all entries of the first neighbour off `entries`, which belong to `node`.
Neighbour take_neighbour(const GraphData& data, Node node, std::span<const ForwardEntry>& entries, int k) {
  // `entries` must not be empty. The loop relies on the order by neighbour, which puts all entries
  // of one neighbour side by side, and leaves the span at the next neighbour.
  const Node neighbour = entries.front().GD_FPI;
  double there = no_edge;
  double back = no_edge;
  Index rows = 0;
  for (; !entries.empty() && entries.front().GD_FPI == neighbour; entries = entries.subspan(1)) {
    const double forward_value = data.gdd_ev(entries.front().GD_FPK, k);
    const double backward_value = data.gdd_ev(entries.front().GD_FPK1, k);
    // Each direction keeps its first edge value, so the order of the rows decides among repeats.
    if (!is_edge(there)) there = forward_value;
    if (!is_edge(back)) back = backward_value;
    // An entry counts once even if both of its directions are edges.
    rows += is_edge(forward_value) || is_edge(backward_value);
  }
  return {{neighbour, combined(data, there, back, neighbour == node)}, rows};
}

}  // namespace

Node GraphData::gdd_fndni(int number) const {
  if (!has_rows()) return number >= 1 && number <= GD_NP ? number - 1 : no_node;
  // With node numbers 2, 5 and 9, the number 5 gives node 1, while 6 stops at 9 and gives
  // `no_node`.
  const auto found = std::ranges::lower_bound(GD_ND, number);
  return found != GD_ND.end() && *found == number ? static_cast<Node>(found - GD_ND.begin()) : no_node;
}

double GraphData::gdd_ev(int row, int k) const {
  if (row == no_row) return no_edge;
  // Graphs are numbered from 1, but columns and variables from 0.
  return GD_PERM ? GD_EP(row, k - 1) : get_data(GD_EV[k - 1], row);
}

double GraphData::gdd_adj(Node from, Node to, int k) const {
  if (GD_TYP != Storage::edge_list) {
    const double back = is_directed() ? no_edge : gdd_ev(case_of(*this, to, from), k);
    return combined(*this, gdd_ev(case_of(*this, from, to), k), back, from == to);
  }
  std::span<const ForwardEntry> entries =
      std::ranges::equal_range(forward[from], to, {}, &ForwardEntry::GD_FPI);
  return entries.empty() ? no_edge : take_neighbour(*this, from, entries, k).arc.value;
}

Index GraphData::g_suc(Node node, int k) const {
  if (GD_TYP == Storage::edge_list) {
    return std::ranges::count_if(forward[node], [&](const ForwardEntry& entry) {
      // Parallel rows to one neighbour count separately here, whereas a table below counts a pair
      // at most once.
      return entry.GD_FPI != node && (is_edge(gdd_ev(entry.GD_FPK, k)) || is_edge(gdd_ev(entry.GD_FPK1, k)));
    });
  }
  Index count = 0;
  for (Node other = 0; other < GD_NP; ++other) count += other != node && is_edge(gdd_adj(node, other, k));
  return count;
}

Index GraphData::g_pre(Node node, int k) const {
  if (!is_directed()) return g_suc(node, k);
  if (GD_TYP == Storage::edge_list) {
    return std::ranges::count_if(backward[node], [&](const BackwardEntry& entry) {
      return entry.GD_BPI != node && is_edge(gdd_ev(entry.GD_BPK, k));
    });
  }
  Index count = 0;
  for (Node other = 0; other < GD_NP; ++other) count += other != node && is_edge(gdd_adj(other, node, k));
  return count;
}

Graph GraphData::view(int k, Repeats repeats) const {
  Lists<Arc> arcs;
  arcs.reserve(std::ssize(forward.items()));
  const auto add_if_edge = [&](Arc arc) {
    if (is_edge(arc.value)) arcs.add(arc);
  };
  for (Node node = 0; node < GD_NP; ++node) {
    if (GD_TYP == Storage::edge_list) {
      for (auto entries = forward[node]; !entries.empty();) {
        const Neighbour neighbour = take_neighbour(*this, node, entries, k);
        // `rows` is 0 when no entry is an edge in graph `k`, so such a pair adds nothing in either
        // mode.
        const Index copies = repeats == Repeats::per_row ? neighbour.rows : 1;
        for (Index copy = 0; copy < copies; ++copy) add_if_edge(neighbour.arc);
      }
    } else {
      for (Node other = 0; other < GD_NP; ++other) add_if_edge({other, gdd_adj(node, other, k)});
    }
    // Closes the list even of a node without arcs, which keeps list numbers equal to node numbers.
    arcs.end_list();
  }
  return Graph(std::move(arcs));
}

Graph GraphData::view_of_rows(int k) const {
  Lists<Arc> arcs;
  arcs.reserve(GD_NOC);
  for (Node node = 0; node < GD_NP; ++node) {
    for (const ForwardEntry& entry : forward[node]) {
      // Only the forward row is read and `combined` is bypassed, which keeps repeats apart and
      // stored values unchanged.
      const double value = gdd_ev(entry.GD_FPK, k);
      if (is_edge(value)) arcs.add({entry.GD_FPI, value});
    }
    arcs.end_list();
  }
  return Graph(std::move(arcs));
}

// The pointer leads into `current` itself, so it must not be used after the graph is freed or
// discarded.
const GraphData* current_graph() { return current ? &*current : nullptr; }

void set_current_graph(GraphData data) {
  current = std::move(data);
  register_dependent(DependentKind::graph, {check_gdj, discard_unless_saved});
}

void gdd_free() { current.reset(); }

}  // namespace zub::graphs
