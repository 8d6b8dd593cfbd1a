// The layouts of a small tree, worked by hand.

#include "graph/trees/layout.h"

#include "graph_script.h"

namespace zub::graphs {
namespace {

/// The path 3-1-0-2-4 with edges of length 2, and the leaves 5 and 6 at distance 1 from its middle.
TreeData cross() {
  const Edge edges[] = {{0, 1, 2}, {0, 2, 2}, {1, 3, 2}, {2, 4, 2}, {0, 5, 1}, {0, 6, 1}};
  return g_tree(Graph(7, edges, Direction::undirected)).value();
}

testing::AssertionResult lie_at(const Positions& positions, const std::string& expected) {
  test::Rows rows;
  for (const auto [x, y] : positions) rows.push_back({x, y});
  return test::near(rows, test::rows_of(expected), 1e-4);
}

TEST(TreeLayouts, PlaceTheLeavesFromTheLastToTheFirst) {
  EXPECT_TRUE(lie_at(hierarchical_layout(cross()), "75 0; 50 2; 0 2; 50 4; 0 4; 150 1; 100 1"));
  EXPECT_TRUE(lie_at(radial_layout(cross()), "0 0; 0 -2; 2 0; 0 -4; 4 0; 0 1; -1 0"));
  EXPECT_TRUE(
      lie_at(axial_layout(cross()).value(), "2 0; 0 0; 4 0; -2 0; 6 0; 1.2929 0.7071; 2.7071 0.7071"));
}

}  // namespace
}  // namespace zub::graphs
