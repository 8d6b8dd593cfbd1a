/*
 * Turns the cases of the data matrix into a `GraphData`, either with one edge per case or with one
 * matrix cell per case. For edge rows, the node numbers are read and checked, replaced by dense
 * node indices, and then stored as a pointer matrix or as neighbour lists. For tables, the number
 * of nodes follows from the number of cells. Both ways count edges and loops separately for each
 * value variable, and `build_graph` returns data only if the whole build succeeds.
 */
#include "graph/definition/construction.h"

#include <cmath>

#include "base/conversion.h"
#include "base/messages.h"
#include "store/data_access.h"

namespace zub::graphs {
namespace {

/// The two ends of each row: first as node numbers, then as nodes.
struct Rows {
  // Entry i belongs to case i + 1 of the messages.
  Array<int> from;
  Array<int> to;
};

// A negative value means no edge and leaves the counts alone. A loop counts as an edge as well:
// the values 2.5, -1 and 0, the last on a loop, add 2 to `GD_NE` and 1 to `GD_NL`.
void count_edge(EdgeCounts& counts, double value, bool is_loop) {
  if (!is_edge(value)) return;
  ++counts.GD_NE;
  counts.GD_NL += is_loop;
  counts.GD_EVMax = std::max(counts.GD_EVMax, value);
}

std::optional<Rows> read_node_numbers(const GraphData& data) {
  Rows rows{Array<int>(data.GD_NOC), Array<int>(data.GD_NOC)};
  for (int row = 0; row < data.GD_NOC; ++row) {
    const auto from = checked_int(get_data(data.GD_EI, row));
    const auto to = checked_int(get_data(data.GD_EJ, row));
    if (!from || !to) return fail("Error: node number out of range in case %d.\n", row + 1);
    // Numbers start at 1; `index_nodes` uses them as table indices and starts its numbering pass
    // there.
    if (*from < 1 || *to < 1)
      return fail("Error: found negative, or zero, node number in case %d.\n", row + 1);
    rows.from[row] = *from;
    rows.to[row] = *to;
  }
  return rows;
}

/// Makes the node table and turns the numbers of `rows` into nodes: through a table of all numbers where that
/// is no longer than the rows themselves, otherwise by sorting.
void index_nodes(GraphData& data, Rows& rows) {
  const auto for_each_end = [&](auto visit) {
    std::ranges::for_each(rows.from, visit);
    std::ranges::for_each(rows.to, visit);
  };
  // The maximum of an empty range is undefined, so there must be a row; `build_graph` refuses zero
  // cases beforehand.
  const Index largest = std::max(std::ranges::max(rows.from), std::ranges::max(rows.to));
  // There are two ends per row, so 10 cases use the table up to number 20 and sort from 21 on.
  if (largest <= 2 * Index{data.GD_NOC}) {
    Nodes node_of(largest + 1, no_node);
    // The 0 only marks a number as used; the pass below replaces it with the node. Rows (5,2),
    // (2,4), (4,5) make `GD_ND` 2, 4, 5, and `from` changes from 5, 2, 4 to 2, 0, 1.
    for_each_end([&](int number) { node_of[number] = 0; });
    for (Index number = 1; number <= largest; ++number) {
      if (node_of[number] == no_node) continue;
      node_of[number] = static_cast<Node>(data.GD_ND.size());
      data.GD_ND.push_back(static_cast<int>(number));
    }
    for_each_end([&](int& end) { end = node_of[end]; });
  } else {
    for_each_end([&](int number) { data.GD_ND.push_back(number); });
    std::ranges::sort(data.GD_ND);
    // `unique` removes adjacent duplicates only, hence the sort before it. Both branches thus
    // leave `GD_ND` ascending and without repeats.
    data.GD_ND.erase(std::unique(data.GD_ND.begin(), data.GD_ND.end()), data.GD_ND.end());
    for_each_end([&](int& end) { end = data.gdd_fndni(end); });
  }
  data.GD_ND.shrink_to_fit();
  data.GD_NP = static_cast<int>(data.GD_ND.size());
}

/// For each node the rows that have it as their `own` end, ordered by their `other` end and then by case.
template <class Entry>
Lists<Entry> neighbour_lists(Index nodes, const Nodes& own, const Nodes& other) {
  struct Row {
    Node own;
    Node other;
    int row;
  };
  // Two stable counting sorts, with the less significant key first. If node 0 has the other ends
  // 2, 1, 2 in rows 0, 1, 2, its list becomes (1, row 1), (2, row 0), (2, row 2).
  const auto by_other = Lists<Row>::grouped(
      nodes, std::ssize(own), [&](Index row) { return other[row]; },
      [&](Index row) {
        return Row{own[row], other[row], static_cast<int>(row)};
      });
  const auto rows = by_other.items();
  return Lists<Entry>::grouped(
      nodes, std::ssize(rows), [&](Index i) { return rows[i].own; },
      [&](Index i) {
        return Entry{rows[i].other, rows[i].row};
      });
}

/// The lists of an undirected graph, in which a row out and a row in share an entry if they have one
/// neighbour.
Lists<ForwardEntry> merged(const Lists<ForwardEntry>& forward, const Lists<BackwardEntry>& backward) {
  Lists<ForwardEntry> lists;
  // Each row adds at most one entry at either end.
  lists.reserve(2 * std::ssize(forward.items()));
  for (Node node = 0; node < forward.size(); ++node) {
    const auto in = backward[node];
    auto next_in = in.begin();
    // Adds the rows in whose neighbour has no row out left to share an entry with; they get
    // `no_row` in the first place.
    const auto add_rows_in_before = [&](Index neighbour) {
      for (; next_in != in.end() && next_in->GD_BPI < neighbour; ++next_in) {
        lists.add({next_in->GD_BPI, no_row, next_in->GD_BPK});
      }
    };
    for (ForwardEntry entry : forward[node]) {
      add_rows_in_before(entry.GD_FPI);
      // Rows (0,1) and (1,0), numbered 0 and 1, give node 0 the entry (1, 0, 1) and node 1 the
      // entry (0, 1, 0): the row out comes first. A loop shares one entry with itself and has its
      // row in both places.
      if (next_in != in.end() && next_in->GD_BPI == entry.GD_FPI) entry.GD_FPK1 = (next_in++)->GD_BPK;
      lists.add(entry);
    }
    // The node count exceeds every neighbour, so this adds all rows in that are left.
    add_rows_in_before(forward.size());
    lists.end_list();
  }
  return lists;
}

Status build_pointers(GraphData& data, const Rows& rows) {
  data.GD_APtr = Grid<int>(data.GD_NP, data.GD_NP);
  for (int row = 0; row < data.GD_NOC; ++row) {
    int& pointer = data.GD_APtr(rows.from[row], rows.to[row]);
    // Zero stands for no edge, which is why `row + 1` is stored. A cell holds a single row, so a
    // repeated pair is refused here, whereas neighbour lists keep it. (a,b) and (b,a) have
    // different cells.
    if (pointer != 0) {
      return fail("Error: edge (%d,%d) occurs twice.\n", data.gdd_node(rows.from[row]),
                  data.gdd_node(rows.to[row]));
    }
    pointer = row + 1;
  }
  return Status::ok;
}

Status build_from_rows(GraphData& data, const VariableList& variables) {
  if (variables.size() < 3) return fail("Error: this option requires at least three variables.\n");
  data.GD_EI = variables[0];
  data.GD_EJ = variables[1];
  data.GD_EV.assign(variables.begin() + 2, variables.end());
  auto rows = read_node_numbers(data);
  // `read_node_numbers` has already called `fail` for the bad case.
  if (!rows) return Status::failed;
  index_nodes(data, *rows);

  for (int k = 1; k <= data.GD_NG(); ++k) {
    EdgeCounts& counts = data.counts.emplace_back();
    for (int row = 0; row < data.GD_NOC; ++row)
      count_edge(counts, data.gdd_ev(row, k), rows->from[row] == rows->to[row]);
  }
  if (data.GD_TYP == Storage::pointers) return build_pointers(data, *rows);

  data.forward = neighbour_lists<ForwardEntry>(data.GD_NP, rows->from, rows->to);
  auto backward = neighbour_lists<BackwardEntry>(data.GD_NP, rows->to, rows->from);
  if (data.is_directed()) {
    data.backward = std::move(backward);
  } else {
    // An undirected graph keeps both directions in `forward` and leaves `backward` unfilled.
    data.forward = merged(data.forward, backward);
  }
  return Status::ok;
}

/// The number of nodes of a table with so many cells, if there is one.
std::optional<int> table_size(Storage storage, Index cells) {
  const bool is_square = storage == Storage::full_matrix;
  // For n rows with the diagonal, twice the cells is n * n + n, which lies below (n + 1) squared,
  // so cutting off the root yields n. 10 cells give the root of 20, cut to 4 rows; that is 4 nodes
  // with the diagonal and 5 without.
  const auto rows = static_cast<int>(std::sqrt(is_square ? cells : 2 * cells));
  // Cutting off accepts any count, so the size is computed back: 11 cells also lead to 4 rows, but
  // these hold only 10.
  if ((is_square ? cell_count(rows, rows) : packed_size(rows)) != cells) return std::nullopt;
  const bool lacks_diagonal = storage == Storage::lower_triangle || storage == Storage::upper_triangle;
  return lacks_diagonal ? rows + 1 : rows;
}

Status build_from_table(GraphData& data, const VariableList& variables) {
  const auto nodes = table_size(data.GD_TYP, data.GD_NOC);
  if (!nodes) return fail("Error in number of cases.\n");
  data.GD_NP = *nodes;
  data.GD_EV = variables;
  for (int k = 1; k <= data.GD_NG(); ++k) {
    EdgeCounts& counts = data.counts.emplace_back();
    for (Node i = 0; i < data.GD_NP; ++i) {
      // Other storages stop at the diagonal, so that a pair counts once: 3 nodes take 6 lookups
      // instead of 9.
      const Node end = data.GD_TYP == Storage::full_matrix ? data.GD_NP : i + 1;
      for (Node j = 0; j < end; ++j) count_edge(counts, data.gdd_adj(i, j, k), i == j);
    }
  }
  return Status::ok;
}

}  // namespace

std::optional<GraphData> build_graph(Storage storage, GraphType type, PairRule rule,
                                     const VariableList& variables) {
  if (variables.empty()) return fail(Message::bad_variable_list);
  if (contains_type(variables, VariableType::episode)) return fail(Message::episode_variables_refused);
  if (data_matrix.NOC == 0) return fail("Error in number of cases.\n");
  GraphData data{.GD_TYP = storage, .GD_GT = type, .GD_GTT = rule, .GD_NOC = data_matrix.NOC};
  if (failed(data.has_rows() ? build_from_rows(data, variables) : build_from_table(data, variables)))
    return std::nullopt;
  return data;
}

Status save_values(GraphData& data) {
  try {
    // Only the allocation is guarded. If it throws, neither `GD_EP` nor `GD_PERM` has changed.
    data.GD_EP = Grid<float>(data.GD_NOC, data.GD_NG());
  } catch (const std::bad_alloc&) {
    return fail("Error: insufficient memory for saving graph data.\n");
  }
  for (int row = 0; row < data.GD_NOC; ++row) {
    // Graphs count from 1 and columns from 0. Storing as `float` rounds: 16777217 becomes
    // 16777216.
    for (int k = 1; k <= data.GD_NG(); ++k) data.GD_EP(row, k - 1) = static_cast<float>(data.gdd_ev(row, k));
  }
  // Set last, so that the flag does not announce a table that is still being filled.
  data.GD_PERM = true;
  return Status::ok;
}

}  // namespace zub::graphs
