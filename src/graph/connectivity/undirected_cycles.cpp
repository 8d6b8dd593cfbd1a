/*
 * Builds a cycle basis of a connected undirected graph and lists all its cycles in a fixed order.
 * The constructor of `CycleBasis` grows a spanning tree and sets its chords aside, and `cycle`
 * joins the tree paths from both ends of a chord. `all_cycles` needs only the chords: they select
 * the starts of the search, and the set of chords on a found cycle determines its place in the
 * result.
 */
#include "graph/connectivity/undirected_cycles.h"

#include <bit>
#include <queue>

#include "base/sorting.h"
#include "graph/paths/directed_cycles.h"

namespace zub::graphs {
namespace {

/// Calls `visit` with the two ends of each edge of a cycle.
template <class Visit>
void for_each_edge(NodeSpan cycle, Visit visit) {
  // Starting with the last node includes the closing edge: 0, 2, 1 gives (1,0), (0,2), (2,1).
  Node previous = cycle.back();
  for (const Node node : cycle) visit(std::exchange(previous, node), node);
}

/// Where the sum of the fundamental cycles whose bits are set stands among all sums. Each fundamental cycle
/// in turn extends that list by its sums with all earlier entries, and then by itself.
int place_among_sums(unsigned summands) {
  // Fundamental cycle k comes after 2^k - 1 entries, so its sum with the entry at p stands at 2^k
  // - 1 + p, and the cycle alone at 2^(k+1) - 2. Bits 0 and 2 give 3 + 0 = 3; bit 2 alone gives 3
  // + 3 = 6. At least one bit must be set.
  unsigned place = 0;
  unsigned highest = 0;
  for (; summands != 0; summands -= highest) {
    highest = std::bit_floor(summands);
    place += highest - 1;
  }
  return static_cast<int>(place + highest - 1);
}

}  // namespace

CycleBasis::CycleBasis(const Graph& graph) : parents_(graph.size(), no_node), depths_(graph.size()) {
  Flags processed(graph.size());
  std::priority_queue<Node, Nodes> waiting;
  // The root is node 0, so the graph must have a node. The queue yields the highest waiting index
  // first, which decides the shape of the tree and so the basis.
  waiting.push(0);
  while (!waiting.empty()) {
    const Node node = waiting.top();
    waiting.pop();
    processed[node] = true;
    for (const Arc& arc : graph.arcs(node)) {
      if (processed[arc.to]) continue;
      // A node that has a parent but is not processed is in the tree already, so the edge is a
      // chord. Seen from its other end, `node` is processed, so the chord is stored once.
      if (parents_[arc.to] != no_node) {
        chords_.push_back({node, arc.to});
        continue;
      }
      parents_[arc.to] = node;
      depths_[arc.to] = depths_[node] + 1;
      waiting.push(arc.to);
    }
  }
}

Nodes CycleBasis::cycle(Index chord) const {
  Nodes up{chords_[chord].from};
  Nodes down{chords_[chord].to};
  while (up.back() != down.back()) {
    // The deeper end climbs, so neither path can pass the node where they meet.
    Nodes& deeper = depths_[up.back()] >= depths_[down.back()] ? up : down;
    deeper.push_back(parents_[deeper.back()]);
  }
  // `up` already ends with the meeting node, so `down` leaves it out.
  up.insert(up.end(), down.rbegin() + 1, down.rend());
  return up;
}

Lists<Node> CycleBasis::cycles() const {
  Lists<Node> result;
  for (Index chord = 0; chord < size(); ++chord) result.add_list(cycle(chord));
  return result;
}

Lists<Node> all_cycles(const Graph& graph, const CycleBasis& basis) {
  // Every cycle has a chord. With an end of each chord numbered first, the search needs no other starts.
  Flags is_start(graph.size());
  Array<Edge> numbered_chords;
  for (const Edge& chord : basis.chords()) {
    is_start[chord.from] = true;
    numbered_chords.push_back({chord.from, chord.to, static_cast<double>(numbered_chords.size())});
  }
  const Graph chord_numbers(graph.size(), numbered_chords, Direction::undirected);
  Nodes nodes = identity_order(graph.size());
  std::ranges::stable_partition(nodes, [&](Node node) { return is_start[node]; });
  const Graph renumbered = induced(graph, nodes);

  Lists<Node> found;
  Array<int> places;
  const auto keep_one_direction = [&](NodeSpan positions) {
    // A cycle and its reverse swap the second and the last node, so just one of them passes.
    if (positions[1] >= positions.back()) return;
    const Nodes cycle = gather(nodes, positions);
    unsigned summands = 0;
    for_each_edge(cycle, [&](Node a, Node b) {
      if (chord_numbers.joins(a, b)) summands |= 1U << static_cast<int>(chord_numbers.value(a, b));
    });
    found.add_list(cycle);
    places.push_back(place_among_sums(summands));
  };
  CycleSearch search(renumbered, {});
  for (Node start = 0; start < graph.size() && is_start[nodes[start]]; ++start) {
    search.cycles_from(start, keep_one_direction);
  }

  Lists<Node> cycles;
  for (const int cycle : sortdpi(places)) cycles.add_list(found[cycle]);
  return cycles;
}

Grid<std::uint8_t> incidence(const Lists<Node>& cycles, std::span<const Edge> edges) {
  Grid<std::uint8_t> table(cycles.size(), std::ssize(edges));
  for (Index cycle = 0; cycle < cycles.size(); ++cycle) {
    for_each_edge(cycles[cycle], [&](Node a, Node b) {
      // The bisection needs `edges` sorted by `pair_before`, with the lower node first, as
      // `undirected_edges` returns them.
      const Edge edge{std::min(a, b), std::max(a, b)};
      table(cycle, std::ranges::lower_bound(edges, edge, pair_before) - edges.begin()) = 1;
    });
  }
  return table;
}

}  // namespace zub::graphs
