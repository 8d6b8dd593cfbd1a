/*
 * Prints graph data in two forms: `gdd_info` gives a short summary with a line for each graph, and
 * `write_protocol` dumps the fields and tables to a `Writer`. The protocol chooses its tables by
 * storage, because the construction fills only those that the storage needs. It shows nodes and
 * graphs by their indices from 0, while the summary numbers graphs from 1.
 */
#include "graph/definition/description.h"

#include "base/output.h"

namespace zub::graphs {
namespace {

// Each block repeats the index k, which pairs a variable in `GD_EV` with its entry in `counts`.
// Graph 0 here is graph 1 in `gdd_info`.
void write_graphs(Writer& out, const GraphData& data) {
  out.print("\nGD_EV\n");
  for (int k = 0; k < data.GD_NG(); ++k) out.print("%5d %5d\n", k, data.GD_EV[k]);
  out.print("\nGD_EVMax\n");
  for (int k = 0; k < data.GD_NG(); ++k) out.print("%5d     %lg\n", k, data.counts[k].GD_EVMax);
  out.print("\nGD_NE\n");
  for (int k = 0; k < data.GD_NG(); ++k) out.print("%5d %5d\n", k, data.counts[k].GD_NE);
  out.print("\nGD_NL\n");
  for (int k = 0; k < data.GD_NG(); ++k) out.print("%5d %5d\n", k, data.counts[k].GD_NL);
}

void write_neighbour_lists(Writer& out, const GraphData& data) {
  out.print("\nForward pointer (GD_FPMax=%d)\n", data.GD_FPMax());
  for (Node node = 0; node < data.GD_NP; ++node) {
    out.print("%5d %5d : ", node, data.forward[node].size());
    for (const ForwardEntry& entry : data.forward[node]) {
      out.print("%5d [%5d", entry.GD_FPI, entry.GD_FPK);
      // An undirected entry has two rows, the one out and the one in, either of which may be
      // `no_row`. With rows (0,1) and (1,0), node 0 shows neighbour 1 with rows 0 and 1.
      if (!data.is_directed()) out.print(",%5d", entry.GD_FPK1);
      out.print("] ");
    }
    out.newline();
  }
  // `backward` is filled for directed graphs only; for others, the lists above already include the
  // rows in.
  if (!data.is_directed()) return;

  out.print("\nBackward pointer (GD_BPMax=%d)\n", data.GD_BPMax());
  for (Node node = 0; node < data.GD_NP; ++node) {
    out.print("%5d %5d : ", node, data.backward[node].size());
    for (const BackwardEntry& entry : data.backward[node])
      out.print("%5d [%5d] ", entry.GD_BPI, entry.GD_BPK);
    out.newline();
  }
}

// Cells hold the row plus 1, and 0 where there is no edge. The case shown as 4 here would appear
// as row 3 in the neighbour lists.
void write_pointers(Writer& out, const GraphData& data) {
  out.print("\nGD_APtr\n");
  for (Node node = 0; node < data.GD_NP; ++node) {
    out.print("%5d : ", node);
    for (const int pointer : data.GD_APtr.row(node)) out.print("%4d ", pointer);
    out.newline();
  }
}

}  // namespace

std::string type_text(const GraphData& data) {
  // The rule for edges in both directions is named for this one type only.
  if (data.GD_GT != GraphType::undirected_valued) {
    return formatted("(%s, %s).", data.is_directed() ? "directed" : "undirected",
                     data.is_valued() ? "valued" : "unvalued");
  }
  // The order must match the values of `PairRule`, which count from 1 here: 1 selects "minimum"
  // and 3 "sum". A value outside 1 to 3 would read past the array.
  constexpr std::string_view rules[] = {"minimum", "maximum", "sum"};
  return formatted("(undirected, valued, bidirectional edges: %s).",
                   rules[static_cast<int>(data.GD_GTT) - 1]);
}

void gdd_info(const GraphData& data) {
  printf1("Number of nodes: %d. Largest node number: %d\n", data.GD_NP, data.GD_NDMAX());
  printf1("Graph type %d %s\n", static_cast<int>(data.GD_GT), type_text(data));
  printf1("\nGraph   edges   loops  max edge value\n");
  int k = 0;
  for (const EdgeCounts& counts : data.counts) {
    printf1("%4d %8d %7d  %14.6lf\n", ++k, counts.GD_NE, counts.GD_NL, counts.GD_EVMax);
  }
}

void write_protocol(Writer& out, const GraphData& data) {
  out.print("Current gdd data structure\n\n");
  out.print("GD_TYP   = %d\n", static_cast<int>(data.GD_TYP));
  out.print("GD_GT    = %d\n", static_cast<int>(data.GD_GT));
  out.print("GD_GTT   = %d\n", static_cast<int>(data.GD_GTT));
  out.print("GD_NOC   = %d\n", data.GD_NOC);
  out.print("GD_NG    = %d\n", data.GD_NG());
  out.print("GD_NP    = %d\n", data.GD_NP);
  out.print("GD_NDMAX = %d\n", data.GD_NDMAX());
  write_graphs(out, data);
  // Graphs built from a table have no node numbers, so `GD_ND` is empty for them. For the others,
  // this list translates the node indices in the tables below.
  if (data.has_rows()) {
    out.print("\nGD_ND\n");
    for (Node node = 0; node < data.GD_NP; ++node) out.print("%5d %5d \n", node, data.GD_ND[node]);
  }
  if (data.GD_TYP == Storage::edge_list) write_neighbour_lists(out, data);
  if (data.GD_TYP == Storage::pointers) write_pointers(out, data);
  out.newline();
}

}  // namespace zub::graphs
