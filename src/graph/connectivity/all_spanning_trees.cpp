#include "graph/connectivity/all_spanning_trees.h"

#include <set>

namespace zub::graphs {
namespace {

class TreeGrowth {
 public:
  explicit TreeGrowth(const Graph& graph) : graph_(graph), nodes_(graph.size()), seen_(graph.size()) {}

  void run(const NodesVisitor& visit) {
    join(0);
    do {
      while (!frontier_.empty()) {
        const Node node = *frontier_.begin();
        decisions_.push_back({node, nodes_[node]});
        join(node);
      }
      list_trees(visit);
    } while (backtrack());
  }

 private:
  static constexpr int outside = -1;

  struct State {
    int rank = outside;   ///< the number of nodes that joined the tree before
    int lowest_rank = 0;  ///< the edges to tree nodes of lower rank have been given up
    int offers = 0;       ///< the number of its other edges into the tree
  };

  struct Decision {
    Node node;
    State before;
  };

  bool in_tree(Node node) const { return nodes_[node].rank != outside; }

  void join(Node node) {
    nodes_[node].rank = tree_size_++;
    frontier_.erase(node);
    for (const Arc& arc : graph_.arcs(node)) {
      if (!in_tree(arc.to) && ++nodes_[arc.to].offers == 1) frontier_.insert(arc.to);
    }
  }

  void leave(Node node) {
    for (const Arc& arc : graph_.arcs(node)) {
      if (!in_tree(arc.to) && --nodes_[arc.to].offers == 0) frontier_.erase(arc.to);
    }
    nodes_[node].rank = outside;
    --tree_size_;
  }

  /// Undoes decisions until a node that joined can wait instead; false when none can.
  bool backtrack() {
    for (; !decisions_.empty(); decisions_.pop_back()) {
      const auto [node, before] = decisions_.back();
      if (in_tree(node)) {
        leave(node);
        nodes_[node] = {.lowest_rank = tree_size_};
        if (leads_to_frontier(node)) return true;
      }
      nodes_[node] = before;
      frontier_.insert(node);
    }
    return false;
  }

  /// Whether the tree can still grow towards `start`, which spares the search all dead ends.
  bool leads_to_frontier(Node start) {
    if (frontier_.empty()) return false;
    Nodes reached{start};
    seen_[start] = true;
    Index next = 0;
    for (; next < std::ssize(reached) && nodes_[reached[next]].offers == 0; ++next) {
      for (const Arc& arc : graph_.arcs(reached[next])) {
        if (in_tree(arc.to) || seen_[arc.to]) continue;
        seen_[arc.to] = true;
        reached.push_back(arc.to);
      }
    }
    for (const Node node : reached) seen_[node] = false;
    return next < std::ssize(reached);
  }

  /// For each node the neighbours that it may take as its parent.
  Lists<Node> possible_parents() const {
    Lists<Node> parents;
    parents.add(no_node);
    for (Node node = 0; node < graph_.size(); ++node) {
      for (const Arc& arc : graph_.arcs(node)) {
        const int rank = nodes_[arc.to].rank;
        if (rank >= nodes_[node].lowest_rank && rank < nodes_[node].rank) parents.add(arc.to);
      }
      parents.end_list();
    }
    return parents;
  }

  /// Every choice of parents is a tree. The last node's choice varies fastest.
  void list_trees(const NodesVisitor& visit) const {
    const Lists<Node> possible = possible_parents();
    Array<Index> choice(graph_.size());
    Nodes parents(graph_.size());
    for (Index changed = 0; changed >= 0;) {
      for (Index node = changed; node < graph_.size(); ++node) parents[node] = possible[node][choice[node]];
      visit(parents);
      changed = graph_.size() - 1;
      while (changed >= 0 && ++choice[changed] == std::ssize(possible[changed])) choice[changed--] = 0;
    }
  }

  const Graph& graph_;
  Array<State> nodes_;
  int tree_size_ = 0;
  std::set<Node> frontier_;  ///< the nodes outside the tree that have an offer
  Array<Decision> decisions_;
  Flags seen_;
};

}  // namespace

void for_each_spanning_tree(const Graph& graph, const NodesVisitor& visit) { TreeGrowth(graph).run(visit); }

}  // namespace zub::graphs
