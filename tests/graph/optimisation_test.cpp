// Assignments, single linkage, minimal diameters and eigenvectors against slower methods.

#include <cmath>

#include "base/constants.h"
#include "graph/clustering/agglomerative.h"
#include "graph/clustering/divisive.h"
#include "graph/combinatorics/quadratic_assignment.h"
#include "graph/embedding/eigenvectors.h"
#include "numeric/linalg/symmetric_eigen.h"
#include "numeric/linalg/vectors.h"
#include "small_graphs.h"

namespace zub::graphs {
namespace {

template <class Value>
Grid<Value> table_of(const Graph& graph) {
  Grid<Value> table(graph.size(), graph.size());
  for (Node node = 0; node < graph.size(); ++node) {
    // An undirected graph stores both arcs of an edge, so its table comes out symmetric.
    for (const Arc& arc : graph.arcs(node)) table(node, arc.to) = static_cast<Value>(arc.value);
  }
  return table;
}

Cost least_over_permutations(Index size, const std::function<Cost(const Order&)>& cost) {
  // Must start in ascending order, as next_permutation stops after the last order and would skip
  // the earlier ones. The first order is costed before the loop.
  Order order = identity_order(size);
  Cost least = cost(order);
  while (std::next_permutation(order.begin(), order.end())) least = std::min(least, cost(order));
  return least;
}

TEST(Assignment, LinearIsTheBestPermutation) {
  for_random_graphs(Direction::directed, 7, [](const Graph& graph) {
    CostTable costs = table_of<Cost>(graph);
    // Turns large values into small costs and scales them beyond 32 bits: a value of 1 becomes 3 *
    // 2^32 = 12884901888. A sum kept in 32 bits would fail the test.
    for (Cost& cost : costs.values()) cost = (4 - cost) << 32;
    const Assignment best = g_aloc(costs);
    EXPECT_TRUE(std::ranges::is_permutation(best.partner, identity_order(graph.size())));
    EXPECT_EQ(best.cost, least_over_permutations(graph.size(), [&](const Order& columns) {
                Cost sum = 0;
                for (Index row = 0; row < costs.rows(); ++row) sum += costs(row, columns[row]);
                return sum;
              }));
  });
}

TEST(Assignment, QuadraticReportsTheTrueCostOfALocalOptimumOfAsymmetricTables) {
  for_random_graphs(Direction::directed, 7, [](const Graph& graph) {
    // The second table is the transpose of the first, so neither is symmetric unless the graph
    // happens to be.
    const QuadraticProblem problem{table_of<Cost>(graph), table_of<Cost>(reversed(graph))};
    for (const double share : {0.001, 1.0}) {
      const Assignment best = gqapd(problem, {3, share, share}).best;
      EXPECT_EQ(best.cost, problem.cost(best.partner));
      for (Index i = 0; i < graph.size() * graph.size(); ++i) {
        Order exchanged = best.partner;
        // One index runs through all ordered pairs: with three nodes, 5 stands for 1 and 2. Pairs
        // of equal nodes change nothing, and no other exchange may lower the cost.
        std::swap(exchanged[i / graph.size()], exchanged[i % graph.size()]);
        EXPECT_GE(problem.cost(exchanged), best.cost);
      }
    }
  });
}

/// Merges by a scan of all pairs, taking the last of the closest.
void expect_plain_merges(Matrix distances, std::span<const Merge> merges, Linkage linkage) {
  Nodes active = identity_order(distances.rows());
  for (const Merge& merge : merges) {
    Edge closest{0, 0, DBLMAX};
    for (const Node i : active) {
      for (const Node j : active) {
        // Accepting equal distances makes the last pair win a tie, which relies on active staying
        // in ascending order.
        if (i < j && distances(i, j) <= closest.value) closest = {i, j, distances(i, j)};
      }
    }
    const auto [i, j, level] = closest;
    // Stops at the first difference, because the later distances follow from this merge.
    ASSERT_EQ(std::tuple(merge.survivor, merge.absorbed, merge.level), std::tuple(i, j, level));
    std::erase(active, j);
    for (const Node k : active) {
      // Given a braced list, minmax returns copies, so near and far keep their values while the
      // table is overwritten.
      const auto [near, far] = std::minmax({distances(k, i), distances(k, j)});
      // For k equal to i this writes to the diagonal, which the scan doesn't read. With distances
      // 2 and 4 and a level of 2, single linkage gives 2 and the centroid 3 - 0.5 = 2.5.
      distances(k, i) = distances(i, k) = linkage == Linkage::single ? near : (near + far) / 2 - level / 4;
    }
  }
}

TEST(Agglomeration, BreaksTiesLikeAScanOfAllPairs) {
  for_random_graphs(Direction::undirected, 9, [](const Graph& graph) {
    const Matrix distances = table_of<double>(graph);
    for (const Linkage linkage : {Linkage::single, Linkage::weighted_centroid}) {
      expect_plain_merges(distances, h_cls(graph.size(), distances, linkage).value(), linkage);
    }
  });
}

TEST(Division, MakesTheLargerDiameterAsSmallAsPossible) {
  for_random_graphs(Direction::undirected, 8, [](const Graph& graph) {
    double least = DBLMAX;
    for (const NodeList& side : subsets(graph.size())) {
      double widest = 0;
      for (const auto [from, to, value] : undirected_edges(graph)) {
        // Equal counts mean that both ends are on the same side, so the edge lies within a half. A
        // side holding all nodes needs no exclusion: it gives the largest edge of the graph, which
        // no division exceeds.
        if (std::ranges::count(side, from) == std::ranges::count(side, to)) widest = std::max(widest, value);
      }
      least = std::min(least, widest);
    }
    h_cld2(graph, 1, [&](const Cluster&, std::span<const Cluster> halves) {
      if (halves.empty()) return;
      EXPECT_EQ(std::max(halves[0].diameter, halves[1].diameter), least);
      EXPECT_EQ(halves[0].size() + halves[1].size(), graph.size());
    });
  });
}

void expect_leading_eigenpairs(const Graph& graph, Index count) {
  Array<double> expected = evecf(table_of<double>(graph))->values;
  // Sorts by falling magnitude. The small shift puts the positive value first when both signs
  // occur: 2 comes before -2.
  std::ranges::sort(expected, {}, [](double value) { return -std::abs(value + 1e-9); });
  const Eigenpairs found = simitz(graph, {count, 1000, 1e-8, [](const EigenProgress&) {}});
  // Must stop here on a wrong count, as the loop below indexes accepted up to count.
  ASSERT_EQ(std::ssize(found.accepted), count);
  for (Index k = 0; k < count; ++k) {
    const Eigenpair& pair = found.accepted[k];
    EXPECT_NEAR(pair.value, expected[k], 1e-6);
    // The vectors are judged by residual and orthonormality, since their sign, and for repeated
    // values their direction, isn't unique.
    EXPECT_LT(pair.residual, 1e-6);
    for (Index l = 0; l <= k; ++l) EXPECT_NEAR(ddot(pair.vector, found.accepted[l].vector), k == l, 1e-9);
  }
}

TEST(Eigenvectors, AgreeWithTheFullDecomposition) {
  for_random_graphs(Direction::undirected, 30, [](const Graph& graph) {
    for (const Index count : {Index{1}, Index{3}, graph.size() - 1}) {
      // Small graphs skip the counts that don't fit: three nodes are tested with 1 and 2, a single
      // node with none.
      if (count >= 1 && count < graph.size()) expect_leading_eigenpairs(graph, count);
    }
  });
}

TEST(Eigenvectors, ConvergeWhenValuesRecurWithBothSigns) {
  for (const int ring : {4, 6, 12, 60}) {
    Array<Edge> edges;
    // Joins each block of ring nodes into a cycle: with ring 4, node 3 goes back to 0. Even cycles
    // with equal edge values have their largest eigenvalue with both signs, and fifteen cycles of
    // four repeat each fifteen times.
    for (Node node = 0; node < 60; ++node) edges.push_back({node, node / ring * ring + (node + 1) % ring});
    for (const Index count : {1, 2, 3})
      expect_leading_eigenpairs(Graph(60, edges, Direction::undirected), count);
  }
}

}  // namespace
}  // namespace zub::graphs
