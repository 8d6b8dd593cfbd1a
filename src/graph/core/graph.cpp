/*
 * Builds graphs as sorted arc lists and derives other graphs from them. Edges in any order go
 * through two stable counting sorts in the constructor, first by target and then by source, which
 * leaves each list ascending by target. `value` bisects these lists, so functions that fill
 * `Lists<Arc>` directly must add arcs in that order.
 */
#include "graph/core/graph.h"

#include <algorithm>

#include "base/sorting.h"

namespace zub::graphs {
namespace {

/// The lists of the graph with all edges turned round. They come out sorted even if `arcs` are not.
Lists<Arc> turned_round(const Lists<Arc>& arcs) {
  // The arcs are dealt by ascending source, and `grouped` keeps that order, so each new list
  // ascends. `source` holds the start of each arc, since an `Arc` stores only its target.
  const auto all = arcs.items();
  Nodes source;
  source.reserve(all.size());
  for (Node node = 0; node < arcs.size(); ++node) source.insert(source.end(), arcs[node].size(), node);
  return Lists<Arc>::grouped(
      arcs.size(), std::ssize(all), [&](Index i) { return all[i].to; },
      [&](Index i) {
        return Arc{source[i], all[i].value};
      });
}

Lists<Arc> incoming_arcs(Index nodes, std::span<const Edge> edges, Direction direction) {
  Array<Edge> both_ways;
  if (direction == Direction::undirected) {
    both_ways.reserve(2 * edges.size());
    for (const Edge& edge : edges) {
      both_ways.push_back(edge);
      // A loop is its own reverse; adding it again would list it twice.
      if (edge.from != edge.to) both_ways.push_back({edge.to, edge.from, edge.value});
    }
    // The span now points into `both_ways`, which therefore has to live until the grouping is
    // done.
    edges = both_ways;
  }
  return Lists<Arc>::grouped(
      nodes, std::ssize(edges), [&](Index i) { return edges[i].to; },
      [&](Index i) {
        return Arc{edges[i].from, edges[i].value};
      });
}

}  // namespace

Graph::Graph(Index nodes, std::span<const Edge> edges, Direction direction)
    : arcs_(turned_round(incoming_arcs(nodes, edges, direction))) {}

double Graph::value(Node from, Node to) const {
  const auto list = arcs(from);
  // Of several edges for the pair, this finds the first.
  const auto found = std::ranges::lower_bound(list, to, {}, &Arc::to);
  return found != list.end() && found->to == to ? found->value : no_edge;
}

double Graph::largest_value() const {
  double largest = 0;
  for (const Arc& arc : arcs_.items()) largest = std::max(largest, arc.value);
  return largest;
}

Graph reversed(const Graph& graph) {
  Array<Edge> edges;
  edges.reserve(graph.arc_count());
  for (Node node = 0; node < graph.size(); ++node) {
    for (const Arc& arc : graph.arcs(node)) edges.push_back({arc.to, node, arc.value});
  }
  // The lists of an undirected graph already hold both directions, so `directed` avoids doubling
  // them.
  return Graph(graph.size(), edges, Direction::directed);
}

Graph without_loops(const Graph& graph) {
  Lists<Arc> arcs;
  arcs.reserve(graph.arc_count());
  for (Node node = 0; node < graph.size(); ++node) {
    for (const Arc& arc : graph.arcs(node)) {
      if (arc.to != node) arcs.add(arc);
    }
    // Nodes without arcs need their empty list too, or later nodes would shift.
    arcs.end_list();
  }
  return Graph(std::move(arcs));
}

Graph complement(const Graph& graph) {
  Lists<Arc> arcs;
  // An upper bound for a graph without multiple edges: 4 nodes and 6 arcs reserve 10, of which 6
  // are used, as the diagonal is skipped.
  arcs.reserve(cell_count(graph.size(), graph.size()) - graph.arc_count());
  for (Node from = 0; from < graph.size(); ++from) {
    for (Node to = 0; to < graph.size(); ++to) {
      if (to != from && !graph.joins(from, to)) arcs.add({to, 1});
    }
    arcs.end_list();
  }
  return Graph(std::move(arcs));
}

Graph induced(const Graph& graph, NodeSpan members) {
  const Index size = std::ssize(members);
  // Members 7, 2, 5 give `positions` 1, 2, 0 and `ascending` 2, 5, 7. An arc to 7 is found at
  // index 2, and `positions[2]` is 0, its new index.
  Order positions = identity_order(size);
  std::ranges::sort(positions, {}, [&](int position) { return members[position]; });
  const Nodes ascending = gather(members, positions);

  Array<Edge> edges;
  for (Node from = 0; from < size; ++from) {
    const Node node = members[from];
    // With more arcs than members, looking up each member is cheaper than walking the whole list.
    if (graph.degree(node) > size) {
      for (Node to = 0; to < size; ++to) {
        const double value = graph.value(node, members[to]);
        if (to != from && is_edge(value)) edges.push_back({from, to, value});
      }
      continue;
    }
    for (const Arc& arc : graph.arcs(node)) {
      const auto found = std::ranges::lower_bound(ascending, arc.to);
      if (arc.to == node || found == ascending.end() || *found != arc.to) continue;
      edges.push_back({from, positions[found - ascending.begin()], arc.value});
    }
  }
  return Graph(size, edges, Direction::directed);
}

Array<Edge> undirected_edges(const Graph& graph) {
  Array<Edge> edges;
  edges.reserve(graph.arc_count() / 2);
  for (Node node = 0; node < graph.size(); ++node) {
    for (const Arc& arc : graph.arcs(node)) {
      // Takes each edge from its lower end, which also drops loops.
      if (arc.to > node) edges.push_back({node, arc.to, arc.value});
    }
  }
  return edges;
}

Nodes sorted(NodeSpan nodes) {
  Nodes result(nodes.begin(), nodes.end());
  std::ranges::sort(result);
  return result;
}

}  // namespace zub::graphs
