#include <set>

#include "base/sorting.h"
#include "graph/groups/cliques.h"

namespace zub::graphs {
namespace {

/// The triangles at one node.
struct Triangles {
  Nodes corners;  ///< the neighbours that lie on one
  Index sum = 0;  ///< twice their number

  /// Whether the corners are all joined, so that the node lies in a single clique.
  bool form_clique() const { return sum == std::ssize(corners) * (std::ssize(corners) - 1); }
};

class HararyRoss {
 public:
  HararyRoss(const Graph& graph, Index min_size, const CliqueVisitor& visit)
      : graph_(graph),
        min_size_(min_size),
        visit_(visit),
        active_(graph.size()),
        triangles_(graph.size()),
        known_(graph.size()) {}

  bool run() {
    Array<Nodes> parts{identity_order(graph_.size())};
    while (!parts.empty()) {
      Nodes part = std::move(parts.back());
      parts.pop_back();
      if (std::ssize(part) < min_size_) continue;
      for (const Node node : part) {
        active_[node] = true;
        known_[node] = false;
      }
      if (!take_cliques(part)) return false;
      std::erase_if(part, [&](Node node) { return !active_[node]; });
      if (!part.empty()) split(part, parts);
      for (const Node node : part) active_[node] = false;
    }
    return true;
  }

 private:
  /// The triangles of active nodes at `node`.
  const Triangles& g_cliq_2getd(Node node) {
    Triangles& triangles = triangles_[node];
    if (std::exchange(known_[node], true)) return triangles;
    triangles = {};
    for (const Arc& arc : graph_.arcs(node)) {
      const Index common = active_[arc.to] ? common_neighbours(node, arc.to) : 0;
      if (common > 0) triangles.corners.push_back(arc.to);
      triangles.sum += common;
    }
    return triangles;
  }

  Index common_neighbours(Node a, Node b) const {
    if (graph_.degree(a) > graph_.degree(b)) std::swap(a, b);
    return std::ranges::count_if(graph_.arcs(a),
                                 [&](const Arc& arc) { return active_[arc.to] && graph_.joins(b, arc.to); });
  }

  /// Removes the nodes of `part` that lie in no triangle or in a single clique, which is reported, until
  /// there are none. The lowest such node is always taken first.
  bool take_cliques(NodeSpan part) {
    for (auto next = part.begin(); next != part.end();) {
      const Node node = *next++;
      if (!active_[node] || !g_cliq_2getd(node).form_clique()) continue;
      Nodes clique = triangles_[node].corners;
      clique.insert(clique.begin(), node);
      if (!report(clique)) return false;

      Nodes finished = clique;
      std::erase_if(finished, [&](Node member) { return !g_cliq_2getd(member).form_clique(); });
      for (const Node member : finished) active_[member] = false;
      // They lay in no other triangle, so nothing has changed for nodes outside the clique.
      for (const Node member : clique) {
        known_[member] = false;
        next = std::ranges::lower_bound(part.begin(), next, member);
      }
    }
    return true;
  }

  /// Adds two parts to the stack `parts`: on top the node with the fewest triangles and its corners, below
  /// the other nodes with theirs.
  void split(NodeSpan part, Array<Nodes>& parts) {
    const Node centre = std::ranges::min(part, {}, [&](Node node) { return g_cliq_2getd(node).sum; });
    Nodes around = g_cliq_2getd(centre).corners;
    around.insert(std::ranges::lower_bound(around, centre), centre);
    const auto outside = [&](Node node) { return !std::ranges::binary_search(around, node); };
    Nodes rest;
    for (const Node node : part) {
      if (outside(node) || std::ranges::any_of(g_cliq_2getd(node).corners, outside)) rest.push_back(node);
    }
    parts.push_back(std::move(rest));
    parts.push_back(std::move(around));
  }

  /// A clique of a part may be found again in another, or lie within a larger one of the whole graph.
  bool report(NodeSpan clique) {
    if (std::ssize(clique) < min_size_ || can_grow(clique) || !reported_.insert(sorted(clique)).second)
      return true;
    return visit_(clique);
  }

  bool can_grow(NodeSpan clique) const {
    return std::ranges::any_of(graph_.arcs(clique.front()), [&](const Arc& arc) {
      return std::ranges::all_of(clique, [&](Node member) { return graph_.joins(member, arc.to); });
    });
  }

  const Graph& graph_;
  Index min_size_;
  const CliqueVisitor& visit_;
  Flags active_;
  Array<Triangles> triangles_;
  Flags known_;  ///< whose `triangles_` are up to date
  std::set<Nodes> reported_;
};

}  // namespace

bool g_cliq_2(const Graph& graph, Index min_size, const CliqueVisitor& visit) {
  return HararyRoss(graph, min_size, visit).run();
}

}  // namespace zub::graphs
