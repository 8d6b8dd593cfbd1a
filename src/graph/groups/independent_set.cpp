/*
 * Builds a large set of unjoined nodes by random construction and local search, repeated from
 * several starting tuples. `gis_mktup` picks independent tuples among nodes of low degree, and
 * each in turn is fixed while the search runs on the graph induced by the nodes it leaves free.
 * There `gis_build` draws a set and `gis_gls12` enlarges it node by node. The best set so far is
 * carried from tuple to tuple in `best_`, in the numbering of the whole graph.
 */
#include "graph/groups/independent_set.h"

#include <bit>
#include <optional>

#include "base/sorting.h"
#include "graph/combinatorics/grasp.h"

namespace zub::graphs {
namespace {

// Must stay below 64: each candidate is a bit of a `Mask`, and the constructor shifts by their
// number to set the lowest bits.
constexpr Index max_tuple_candidates = 50;

/// The nodes that are neither in `tuple` nor next to it, in ascending order.
Nodes free_nodes(const Graph& graph, NodeSpan tuple) {
  Flags bound(graph.size());
  for (const Node node : tuple) {
    bound[node] = true;
    for (const Arc& arc : graph.arcs(node)) bound[arc.to] = true;
  }
  Nodes nodes = identity_order(graph.size());
  std::erase_if(nodes, [&](Node node) { return bound[node]; });
  return nodes;
}

/// The number of `free_nodes`, at the cost of the tuple's edges.
Index gis_tupfdm(const Graph& graph, NodeSpan tuple) {
  Nodes bound(tuple.begin(), tuple.end());
  for (const Node node : tuple) {
    for (const Arc& arc : graph.arcs(node)) bound.push_back(arc.to);
  }
  std::ranges::sort(bound);
  // Neighbours shared by two tuple nodes are listed twice, so only distinct entries count. With
  // 100 nodes, a tuple of two with 3 and 4 neighbours, one of them shared, lists 9 entries, 8
  // distinct, and leaves 92 free.
  return graph.size() - (std::unique(bound.begin(), bound.end()) - bound.begin());
}

/// Lists the first independent tuples, one for each node at most, among the nodes of lowest degree.
class TupleList {
 public:
  TupleList(const Graph& graph, Index tuple_size) : limit_(graph.size()) {
    KeyHeap degrees(OnTie::rise);
    for (Node node = 0; node < graph.size(); ++node) degrees.insert(graph.degree(node), node);
    while (!degrees.empty() && std::ssize(candidates_) < max_tuple_candidates) {
      candidates_.push_back(static_cast<Node>(degrees.remove().id));
    }
    const Graph among = induced(graph, candidates_);
    neighbours_.resize(candidates_.size());
    for (Node position = 0; position < among.size(); ++position) {
      for (const Arc& arc : among.arcs(position)) neighbours_[position] |= Mask{1} << arc.to;
    }
    // A size of 0 gives one empty tuple, and a size above the number of candidates is cut down to
    // it.
    extend((Mask{1} << among.size()) - 1, std::min(tuple_size, among.size()));
  }

  const Lists<Node>& tuples() const { return tuples_; }

 private:
  using Mask = std::uint64_t;  ///< a bit for each candidate

  // Each choice takes the lowest allowed bit and drops it for the rest of this level, so positions
  // rise within a tuple and no tuple comes up twice. A branch ends when too few bits are left to
  // complete it.
  void extend(Mask allowed, Index missing) {
    if (missing == 0) return tuples_.add_list(tuple_);
    while (std::popcount(allowed) >= missing && tuples_.size() < limit_) {
      const int position = std::countr_zero(allowed);
      allowed &= allowed - 1;
      tuple_.push_back(candidates_[position]);
      extend(allowed & ~neighbours_[position], missing - 1);
      tuple_.pop_back();
    }
  }

  Index limit_;
  Nodes candidates_;
  Array<Mask> neighbours_;
  Nodes tuple_;
  Lists<Node> tuples_;
};

/// The tuples to search with, those that leave most nodes free first; one empty tuple if there are none.
Lists<Node> gis_mktup(const Graph& graph, Index tuple_size, double beta) {
  const TupleList list(graph, tuple_size);
  KeyHeap heap(OnTie::rise);
  Index fewest = graph.size();
  Index most = 0;
  for (Index tuple = 0; tuple < list.tuples().size(); ++tuple) {
    const Index free = gis_tupfdm(graph, list.tuples()[tuple]);
    heap.insert(-free, tuple);
    fewest = std::min(fewest, free);
    most = std::max(most, free);
  }
  // With 10 to 20 free nodes and a `beta` of 0.5 the cut is 15; fractions are dropped.
  const auto cut = static_cast<Index>(fewest + beta * (most - fewest));
  Lists<Node> selected;
  // `run` divides by the number of tuples, so there must be at least one.
  if (heap.empty()) selected.end_list();
  while (!heap.empty()) {
    const auto [key, tuple] = heap.remove();
    selected.add_list(list.tuples()[tuple]);
    if (-key < cut) break;
  }
  return selected;
}

/// Constructs a set by drawing, again and again, one of the remaining nodes of low degree.
Nodes gis_build(const Graph& graph, double alpha, SchrageGenerator& random) {
  constexpr Index removed = -1;
  Nodes remaining = identity_order(graph.size());
  // For a remaining node, the number of its neighbours that also remain; for the others, `removed`
  // or less.
  Array<Index> degrees;
  for (const Node node : remaining) degrees.push_back(graph.degree(node));

  Nodes members;
  Nodes candidates;
  while (!remaining.empty()) {
    const auto [sparsest, densest] =
        std::ranges::minmax(remaining, {}, [&](Node node) { return degrees[node]; });
    // Degrees from 2 to 6 and an `alpha` of 0.25 give a cut of 3. For an `alpha` from 0 to 1 the
    // sparsest node always passes, so there is a candidate to draw.
    const auto cut = static_cast<Index>(degrees[sparsest] + alpha * (degrees[densest] - degrees[sparsest]));
    candidates.clear();
    for (const Node node : remaining) {
      if (degrees[node] <= cut) candidates.push_back(node);
    }
    const Node chosen = candidates[random.pick(std::ssize(candidates))];
    members.push_back(chosen);
    degrees[chosen] = removed;
    for (const Arc& neighbour : graph.arcs(chosen)) {
      // A node that went out earlier has already been subtracted from its neighbours' degrees.
      // Further subtractions can take it below `removed`, so equality would not be enough here.
      if (degrees[neighbour.to] <= removed) continue;
      degrees[neighbour.to] = removed;
      for (const Arc& arc : graph.arcs(neighbour.to)) --degrees[arc.to];
    }
    std::erase_if(remaining, [&](Node node) { return degrees[node] <= removed; });
  }
  return members;
}

std::optional<Edge> first_unjoined_pair(const Graph& graph, NodeSpan nodes) {
  for (auto first = nodes.begin(); first != nodes.end(); ++first) {
    for (auto second = first + 1; second != nodes.end(); ++second) {
      if (!graph.joins(*first, *second)) return Edge{*first, *second};
    }
  }
  return std::nullopt;
}

/// The local search: replaces the first member that can make room for two; false if there is none.
bool gis_gls12(const Graph& graph, Nodes& members) {
  Array<int> members_around(graph.size());
  for (const Node member : members) {
    for (const Arc& arc : graph.arcs(member)) ++members_around[arc.to];
  }
  const Nodes always_free = free_nodes(graph, members);
  for (Node& member : members) {
    Nodes free = always_free;
    for (const Arc& arc : graph.arcs(member)) {
      // With a count of 1, `member` is its only neighbour in the set, so it comes free when
      // `member` leaves.
      if (members_around[arc.to] == 1) free.push_back(arc.to);
    }
    std::ranges::sort(free);
    if (const auto pair = first_unjoined_pair(graph, free)) {
      // Must come before `push_back`, which may move the array and leave `member` dangling. Each
      // successful call adds one node to the set, so repeated calls come to an end.
      member = pair->from;
      members.push_back(pair->to);
      return true;
    }
  }
  return false;
}

class IndependentSetSearch {
 public:
  IndependentSetSearch(const Graph& graph, const IndependentSetOptions& options)
      : graph_(graph), options_(options), random_(options.seed) {}

  IndependentSet run() {
    const Lists<Node> tuples = gis_mktup(graph_, options_.tuple_size, options_.beta);
    const auto iterations = static_cast<int>(std::max<Index>(options_.iterations / tuples.size(), 1));
    for (Index tuple = 0; tuple < tuples.size() && !finished(); ++tuple) {
      gis_grspss(tuples[tuple], tuple + 1, iterations);
      if (best_.tuple == tuple + 1) report_if_large_enough();
    }
    std::ranges::sort(best_.members);
    return best_;
  }

 private:
  bool large_enough() const { return std::ssize(best_.members) >= options_.target; }
  bool finished() const { return large_enough() && !options_.on_target; }

  void report_if_large_enough() const {
    if (large_enough() && options_.on_target) options_.on_target(best_.members);
  }

  /// The iterations for one tuple, on the graph of the nodes that it leaves free.
  void gis_grspss(NodeSpan tuple, Index tuple_number, int iterations) {
    const Nodes nodes = free_nodes(graph_, tuple);
    const Graph reduced = induced(graph_, nodes);
    int& iteration = best_.last_iterations;
    const auto keep_if_best = [&](NodeSpan found) {
      if (found.size() + tuple.size() <= best_.members.size()) return false;
      // `found` holds positions in `nodes`, while the tuple is already in the numbering of the
      // whole graph.
      best_.members = gather(nodes, found);
      best_.members.insert(best_.members.end(), tuple.begin(), tuple.end());
      if (std::exchange(best_.tuple, tuple_number) != tuple_number) best_.iteration = iteration;
      report_if_large_enough();
      return true;
    };

    Index average = 0;
    for (iteration = 0; iteration < iterations && !finished();) {
      ++iteration;
      Nodes found = gis_build(reduced, options_.alpha, random_);
      const Index size = std::ssize(found);
      if (keep_if_best(found)) best_.iteration = iteration;
      if (options_.on_construction) {
        options_.on_construction(
            {tuple_number, iteration, size + std::ssize(tuple), std::ssize(best_.members)});
      }
      // The running average, rounded down, includes this construction. After sizes 10 and 7 it is
      // (7 + 10) / 2 = 8, so the second set gets no local search.
      average = (size + (iteration - 1) * average) / iteration;
      if (finished() || size < average) continue;
      while (gis_gls12(reduced, found)) continue;
      keep_if_best(found);
    }
  }

  const Graph& graph_;
  const IndependentSetOptions& options_;
  SchrageGenerator random_;
  IndependentSet best_;
};

}  // namespace

IndependentSet gis_gmis(const Graph& graph, const IndependentSetOptions& options) {
  return IndependentSetSearch(graph, options).run();
}

}  // namespace zub::graphs
