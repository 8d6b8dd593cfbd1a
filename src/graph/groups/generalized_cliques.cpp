#include "graph/groups/generalized_cliques.h"

#include <iterator>

#include "graph/groups/cliques.h"
#include "graph/paths/shortest_paths.h"

namespace zub::graphs {
namespace {

/// A member of a set, and the earlier members that are too far from it over paths within the set.
struct Conflict {
  Node member;
  Nodes too_far;
};

std::optional<Conflict> find_conflict(const Graph& graph, NodeSpan members, double max_length) {
  const Graph within = induced(graph, members);
  ShortestPaths paths(within);
  for (auto later = static_cast<Node>(within.size() - 1); later > 0; --later) {
    paths.g_sp1(later, max_length);
    Conflict conflict{members[later]};
    for (Node earlier = 0; earlier < later; ++earlier) {
      if (paths.distances()[earlier] == no_path) conflict.too_far.push_back(members[earlier]);
    }
    if (!conflict.too_far.empty()) return conflict;
  }
  return std::nullopt;
}

Nodes without(NodeSpan nodes, NodeSpan unwanted) {
  Nodes rest;
  std::ranges::set_difference(nodes, unwanted, std::back_inserter(rest));
  return rest;
}

/// A list of sets that finds those around a given set through its first member.
class SetStore {
 public:
  explicit SetStore(Index nodes) : sets_with_(nodes) {}

  /// Appends a set.
  void g_gclptr_a(Nodes members) {
    for (const Node member : members) sets_with_[member].push_back(std::ssize(sets_));
    sets_.push_back(std::move(members));
  }

  /// Whether a stored set of at least `min_size` nodes holds all `members`.
  bool g_gclptr_c(NodeSpan members, Index min_size = 0) const {
    return std::ranges::any_of(sets_with_[members.front()], [&](Index set) {
      return std::ssize(sets_[set]) >= min_size && std::ranges::includes(sets_[set], members);
    });
  }

  const NodeSets& sets() const { return sets_; }

 private:
  NodeSets sets_;
  Array<Array<Index>> sets_with_;
};

/// Adds to `found` subsets of `clique` whose members are close within them, the maximal ones among them.
/// Distances only grow as a set shrinks, so a member in conflict either leaves, or stays while the others
/// leave.
void collect_clubs(const Graph& graph, const Nodes& clique, Closeness closeness, SetStore& found) {
  struct Branch {
    Nodes members;
    Nodes staying;
  };
  Array<Branch> branches{{clique, {}}};
  while (!branches.empty()) {
    auto [members, staying] = std::move(branches.back());
    branches.pop_back();
    if (std::ssize(members) < closeness.min_size || !std::ranges::includes(members, staying)) continue;
    if (found.g_gclptr_c(members)) continue;
    const auto conflict = find_conflict(graph, members, closeness.max_length);
    if (!conflict) {
      found.g_gclptr_a(std::move(members));
      continue;
    }
    branches.push_back({without(members, {&conflict->member, 1}), staying});
    const auto place = std::ranges::lower_bound(staying, conflict->member);
    if (place == staying.end() || *place != conflict->member) staying.insert(place, conflict->member);
    branches.push_back({without(members, conflict->too_far), std::move(staying)});
  }
}

}  // namespace

std::optional<NodeSets> g_gclfind(const Graph& graph, Closeness closeness, Index max_sets,
                                  const std::function<void(Node)>& on_node) {
  Array<Edge> close_pairs;
  ShortestPaths paths(graph);
  for (Node node = 0; node < graph.size(); ++node) {
    on_node(node);
    for (const Node other : paths.g_sp1(node, closeness.max_length)) {
      if (other < node) close_pairs.push_back({other, node});
    }
  }
  NodeSets cliques;
  const auto store = [&](NodeSpan clique) {
    cliques.push_back(sorted(clique));
    return std::ssize(cliques) <= max_sets;
  };
  if (!g_cliq(Graph(graph.size(), close_pairs, Direction::undirected), closeness.min_size, store))
    return std::nullopt;
  std::ranges::sort(cliques);
  return cliques;
}

bool g_gclcheck(const Graph& graph, NodeSpan members, double max_length) {
  return !find_conflict(graph, members, max_length);
}

NodeSets g_gclclubs(const Graph& graph, const NodeSets& cliques, Closeness closeness) {
  SetStore found(graph.size());
  for (const Nodes& clique : cliques) collect_clubs(graph, clique, closeness, found);
  NodeSets clubs;
  for (const Nodes& club : found.sets()) {
    if (!found.g_gclptr_c(club, std::ssize(club) + 1)) clubs.push_back(club);
  }
  std::ranges::sort(clubs);
  return clubs;
}

}  // namespace zub::graphs
