#include "base/sorting.h"
#include "graph/groups/cliques.h"

namespace zub::graphs {
namespace {

/// The nodes that are joined to all of the current clique: first those whose cliques have all been listed,
/// then the candidates.
struct Level {
  Nodes nodes;
  Index done = 0;

  Index size() const { return std::ssize(nodes); }
};

class BronKerbosch {
 public:
  BronKerbosch(const Graph& graph, Index min_size, const CliqueVisitor& visit)
      : graph_(graph), min_size_(min_size), visit_(visit), positions_(graph.size()) {}

  /// Lists the cliques that extend the current one. The recursion is as deep as a clique is large.
  bool g_cliq_1(Level level) {
    if (level.nodes.empty()) return std::ssize(clique_) < min_size_ || visit_(clique_);
    if (level.done == level.size()) return true;
    for (int position = 0; position < level.size(); ++position) positions_[level.nodes[position]] = position;

    // Only the pivot and the candidates that are not joined to it need to be tried.
    const Node pivot = find_pivot(level);
    const auto needs_trying = [&](Index position) { return !graph_.joins(pivot, level.nodes[position]); };
    Index first = positions_[pivot];
    if (first < level.done) {
      first = level.size() - 1;
      while (first >= level.done && !needs_trying(first)) --first;
      if (first < level.done) return true;
    }
    if (!select(level, first)) return false;
    for (Index position = level.done; position < level.size(); ++position) {
      if (needs_trying(position) && !select(level, position)) return false;
    }
    return true;
  }

 private:
  /// Calls `visit` with the positions in `level` of the neighbours of `node`, from the shorter of the two
  /// lists.
  template <class Visit>
  void for_each_neighbour(const Level& level, Node node, Visit visit) const {
    constexpr Index cost_of_bisection = 8;
    if (graph_.degree(node) > cost_of_bisection * level.size()) {
      for (int position = 0; position < level.size(); ++position) {
        if (graph_.joins(node, level.nodes[position])) visit(position);
      }
      return;
    }
    for (const Arc& arc : graph_.arcs(node)) {
      const int position = positions_[arc.to];
      if (position < level.size() && level.nodes[position] == arc.to) visit(position);
    }
  }

  /// The first node with the fewest other candidates that are not joined to it.
  Node find_pivot(const Level& level) const {
    Node pivot = no_node;
    Index fewest = level.size() + 1;
    for (Index position = 0; position < level.size() && fewest > 0; ++position) {
      Index strangers = level.size() - level.done - (position >= level.done);
      for_each_neighbour(level, level.nodes[position], [&](int other) { strangers -= other >= level.done; });
      if (strangers >= fewest) continue;
      fewest = strangers;
      pivot = level.nodes[position];
    }
    return pivot;
  }

  /// Lists the cliques with the candidate at `position`, which is done afterwards.
  bool select(Level& level, Index position) {
    const Node selected = level.nodes[position];
    std::swap(positions_[selected], positions_[level.nodes[level.done]]);
    std::swap(level.nodes[position], level.nodes[level.done]);

    Order kept;
    for_each_neighbour(level, selected, [&](int other) { kept.push_back(other); });
    std::ranges::sort(kept);
    clique_.push_back(selected);
    const bool go_on =
        g_cliq_1({gather(level.nodes, kept), std::ranges::lower_bound(kept, level.done) - kept.begin()});
    clique_.pop_back();
    for (const int other : kept) positions_[level.nodes[other]] = other;
    ++level.done;
    return go_on;
  }

  const Graph& graph_;
  Index min_size_;
  const CliqueVisitor& visit_;
  Nodes clique_;
  Array<int> positions_;  ///< where the nodes of the current level stand in it; meaningless for other nodes
};

}  // namespace

bool g_cliq(const Graph& graph, Index min_size, const CliqueVisitor& visit) {
  return BronKerbosch(graph, min_size, visit).g_cliq_1({identity_order(graph.size())});
}

}  // namespace zub::graphs
