// Cliques and other groups of nodes against their definitions.

#include "base/sorting.h"
#include "graph/connectivity/spanning_forest.h"
#include "graph/groups/cliques.h"
#include "graph/groups/compact_sets.h"
#include "graph/groups/generalized_cliques.h"
#include "graph/groups/independent_set.h"
#include "graph/groups/isomorphism.h"
#include "graph/paths/shortest_paths.h"
#include "small_graphs.h"

namespace zub::graphs {
namespace {

/// The sets of at least three nodes that pass the test and lie in no larger one that does, in ascending
/// order.
NodeLists maximal_sets(const Graph& graph, const std::function<bool(const NodeList&)>& passes) {
  NodeLists passing = subsets(graph.size());
  // The size is tested first, so the predicate doesn't see sets of fewer than three nodes.
  std::erase_if(passing, [&](const NodeList& set) { return set.size() < 3 || !passes(set); });
  NodeLists maximal;
  for (const NodeList& set : passing) {
    // Compares with every larger passing set, not just those with one node more, because a part of
    // a club need not be a club: a ring of seven unit edges has no distance above 3, but without
    // one node it is a path of length 5. The includes call needs both lists in ascending order.
    const auto holds_it = [&](const NodeList& other) {
      return other.size() > set.size() && std::ranges::includes(other, set);
    };
    if (std::none_of(passing.rbegin(), passing.rend(), holds_it)) maximal.push_back(set);
  }
  std::ranges::sort(maximal);
  return maximal;
}

NodeLists as_lists(const NodeSets& sets) {
  NodeLists lists;
  for (const Nodes& set : sets) lists.push_back(as_list(set));
  return lists;
}

TEST(Cliques, BothMethodsFindEachMaximalCliqueOnce) {
  for_random_graphs(Direction::undirected, 10, [](const Graph& graph) {
    const NodeLists expected = maximal_sets(graph, [&](const NodeList& set) {
      // An undirected edge counts as two arcs, so a clique of 3 nodes has 3 * 2 = 6.
      return induced(graph, set).arc_count() == std::ssize(set) * (std::ssize(set) - 1);
    });
    for (const auto search : {g_cliq, g_cliq_2}) {
      NodeLists found;
      search(without_loops(graph), 3, [&](NodeSpan clique) {
        // Sorted, so that the order in which a search lists its members doesn't matter. A clique
        // found twice would still show, since found keeps duplicates.
        found.push_back(as_list(sorted(clique)));
        return true;
      });
      std::ranges::sort(found);
      EXPECT_EQ(found, expected);
    }
  });
}

bool all_within(const Grid<float>& distances, NodeSpan nodes, double bound) {
  return std::ranges::all_of(nodes, [&](Node a) {
    // Negative distances have to be excluded explicitly, or they would pass as being within the
    // bound.
    return std::ranges::all_of(nodes,
                               [&](Node b) { return distances(a, b) >= 0 && distances(a, b) <= bound; });
  });
}

TEST(GeneralizedCliques, AndClubsAreTheMaximalCloseSets) {
  for_random_graphs(Direction::undirected, 9, [](const Graph& graph) {
    const Closeness closeness{.max_length = 3, .min_size = 3};
    const auto cliques = g_gclfind(graph, closeness, 1000, [](Node) {});
    const auto distances = distance_matrix(graph);
    // Here the distances are those of the whole graph, so a path may run through nodes outside the
    // set: the leaves of a star are close to each other through its hub. The lists are compared
    // without sorting, which makes ascending order part of the result.
    EXPECT_EQ(as_lists(cliques.value()),
              maximal_sets(graph, [&](const NodeList& set) { return all_within(distances, set, 3); }));
    // A club must be close by paths inside the set, so the distances are computed anew in the
    // induced graph. That graph numbers its nodes from 0, hence identity_order instead of the set
    // itself.
    EXPECT_EQ(as_lists(g_gclclubs(graph, *cliques, closeness)), maximal_sets(graph, [&](const NodeList& set) {
                return all_within(distance_matrix(induced(graph, set)), identity_order(std::ssize(set)), 3);
              }));
  });
}

TEST(CompactSets, AreTheConnectedSetsWithShorterEdgesInsideThanOut) {
  for_random_graphs(Direction::undirected, 7, [](const Graph& graph) {
    NodeLists expected = subsets(graph.size());
    std::erase_if(expected, [&](const NodeList& set) {
      std::vector<double> leaving;
      for (const Edge& edge : undirected_edges(graph)) {
        // An edge leaves the set when exactly one of its ends is in it.
        if (std::ranges::count(set, edge.from) != std::ranges::count(set, edge.to))
          leaving.push_back(edge.value);
      }
      const Graph inside = induced(graph, set);
      // The test for empty must come before the minimum, which is undefined for an empty range. It
      // also rules out whole components. The comparison is strict: with 2 as the largest value
      // inside, a leaving edge of 3 keeps the set and one of 2 drops it.
      return set.size() < 2 || leaving.empty() || find_components(inside).size() > 1 ||
             inside.largest_value() >= std::ranges::min(leaving);
    });
    const auto sets = g_cset(graph, g_mst1(graph, find_components(graph), Goal::minimum));
    NodeLists found;
    for (const CompactSet& set : sets.items()) found.push_back(as_list(set.members));
    EXPECT_TRUE(std::ranges::is_permutation(found, expected));
  });
}

TEST(IndependentSets, OfSmallGraphsAreTheLargestWithAndWithoutTuples) {
  for_random_graphs(Direction::undirected, 8, [](const Graph& graph) {
    std::size_t largest = 0;
    for (const NodeList& set : subsets(graph.size())) {
      if (induced(graph, set).arc_count() == 0) largest = std::max(largest, set.size());
    }
    for (const Index tuple_size : {0, 1}) {
      const IndependentSet found = gis_gmis(without_loops(graph), {100, 1, 1, 1, tuple_size, graph.size()});
      // Sizes are compared, not members, as several sets can be largest; the next check shows that
      // the set found has no edges inside.
      EXPECT_EQ(found.members.size(), largest);
      EXPECT_EQ(induced(graph, found.members).arc_count(), 0);
    }
  });
}

bool some_permutation_fits(const Graph& first, const Graph& second, Roots roots) {
  if (first.size() != second.size() || first.arc_count() != second.arc_count()) return false;
  const Array<Edge> edges = undirected_edges(first);
  Nodes images = identity_order(first.size());
  do {
    // One direction is enough: the permutation sends different edges to different pairs, so with
    // equal arc counts no edge of the second graph is left over.
    if (std::ranges::all_of(
            edges, [&](const Edge& edge) { return second.joins(images[edge.from], images[edge.to]); }))
      return true;
  } while (std::next_permutation(images.begin() + (roots == Roots::matched), images.end()));
  return false;
}

TEST(Isomorphism, AgreesWithTryingAllPermutations) {
  std::vector<Graph> earlier;
  for_random_graphs(Direction::undirected, 6, [&](const Graph& whole) {
    const Components components = find_components(whole);
    const Graph graph = induced(whole, components.members[0]);
    // Both graphs have the same nodes in different orders, and the roots match only if the two
    // orders begin with the same node.
    EXPECT_TRUE(isomorphic(graph, induced(whole, components.visited[0]), Roots::matched));
    for (const Graph& other : earlier) {
      for (const Roots roots : {Roots::matched, Roots::free}) {
        EXPECT_EQ(isomorphic(graph, other, roots), some_permutation_fits(graph, other, roots));
      }
    }
    earlier.push_back(graph);
  });
}

TEST(Isomorphism, DoesNotPermuteTwinsWhenTheDifferenceLiesElsewhere) {
  const auto hub_with_leaves_and_rings = [](int ring) {
    Array<Edge> edges;
    for (Node node = 1; node < 36; ++node) edges.push_back({0, node});
    // With ring 6, nodes 30 to 35 form one ring; with ring 3 they form two triangles, as 32 joins
    // 30 and 35 joins 33. Node counts, edge counts and degrees agree, so the search must tell the
    // rings apart without trying the orders of the 29 leaves. The value of ring must divide 6.
    for (int i = 0; i < 6; ++i) edges.push_back({30 + i, 30 + i / ring * ring + (i + 1) % ring});
    return Graph(36, edges, Direction::undirected);
  };
  EXPECT_FALSE(isomorphic(hub_with_leaves_and_rings(6), hub_with_leaves_and_rings(3), Roots::free));
}

}  // namespace
}  // namespace zub::graphs
