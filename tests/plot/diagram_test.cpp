/*
 * Checks how the edges of a diagram are routed and how the plg command draws them. The route tests
 * call find_route through a small helper and compare tips, bends and labels as plain numbers, in
 * units of their own with y pointing up. The plg tests run whole scripts and look at the messages,
 * the PostScript and the shading of the page.
 */
#include "pictures.h"
#include "plot/diagram/routes.h"

namespace zub::test {
namespace {

using diagram::Node;
using diagram::Shape;

/// A node that is 10 high; its straight part is 20 wide unless it is a circle.
Node node_at(Point centre, Shape shape = Shape::circle) {
  return {
      .centre = centre, .shape = shape, .half_width = shape == Shape::circle ? 5.0 : 10.0, .half_height = 5};
}

/// With an arrow head of length 6.
std::optional<diagram::Route> route(const Node& source, const Node& target, double radius, int position = 0) {
  return diagram::find_route({.source = source,
                              .target = target,
                              .radius = radius,
                              .loop_position = position,
                              .arrow = Point{6, 4}});
}

/// The centre and angles of each bend, then the tip and angle of the arrow, then the place of the label.
Numbers summary(const diagram::Route& route) {
  // Each bend adds four numbers and the end of the route five, so a wrong number of bends also
  // makes the comparison fail.
  Numbers numbers;
  for (const auto& bend : route.bends)
    numbers.insert(numbers.end(), {bend.centre.x, bend.centre.y, 1.0 * bend.from, 1.0 * bend.to});
  numbers.insert(numbers.end(), {route.tip.x, route.tip.y, route.angle, route.label.x, route.label.y});
  return numbers;
}

TEST(Routes, StraightArrowsEndOnTheOutline) {
  const Node source = node_at({0, 0});
  // A circle of radius 5 at distance 50 is met after nine tenths of the way, at (27,36). A
  // rectangle is met on the side that the line to its centre crosses. A rounded box is aimed at
  // the nearest point of its middle line: for (40,40) that is (30,40), and for (3,40) it is
  // straight above the source.
  const std::pair<Node, Point> cases[] = {
      {node_at({30, 40}), {27, 36}},
      {node_at({50, 0}, Shape::rectangle), {40, 0}},
      {node_at({50, 10}, Shape::rectangle), {40, 8}},
      {node_at({-10, -50}, Shape::rectangle), {-9, -45}},
      {node_at({40, 40}, Shape::rounded_box), {27, 36}},
      {node_at({3, 40}, Shape::rounded_box), {0, 35}},
  };
  for (const auto& [target, tip] : cases)
    EXPECT_LT(length(route(source, target, 0)->tip - tip), 1e-9) << tip.x;
}

TEST(Routes, LoopsTakeTheCornerAskedFor) {
  const Node node = node_at({0, 0}, Shape::rectangle);
  // The corners run from upper left through lower left to lower right. The circle is centred one
  // unit inside the corner on both axes, and the label is at its outermost point: -9 - 4 = -13.
  EXPECT_TRUE(near(summary(*route(node, node, 4, 1)), {-9, 4, 0, 270, -5, 5, 270, -13, 4}));
  EXPECT_TRUE(near(summary(*route(node, node, 4, 2)), {-9, -4, 90, 360, -5, -5, 90, -13, -4}));
  EXPECT_TRUE(near(summary(*route(node, node, 4, 3)), {9, -4, 180, 90, 5, -5, 90, 13, -4}));
  // With radius 0 the route chooses one itself, here 7.5, and position 0 is the upper right
  // corner.
  EXPECT_TRUE(near(summary(*route(node, node, 0)), {12.5, 7.5, 270, 180, 5, 5, 270, 20, 7.5}));
}

// A negative radius turns right along the way, a positive one left; its size is that of the bend.
// For (50,30), -2 goes up and then right, with its bend at (2,28), and 2 goes right and then up.
// The label is halfway along the longer leg, or on the middle leg of a detour.
TEST(Routes, OrthogonalOnesTurnAsTheSignSays) {
  // Targets level with the source or straight above or below it, even if only nearly so as with
  // (30,1), leave no room for a single bend. Their route leaves sideways, passes at a distance and
  // comes back with two bends in the same direction.
  const struct {
    Point target;
    double radius;
    Numbers expected;
  } cases[] = {
      {{50, 30}, -2, {2, 28, 90, 180, 45, 30, 0, 22.5, 30}},
      {{30, -50}, -2, {28, -2, 0, 90, 30, -45, 270, 30, -22.5}},
      {{-50, -30}, -2, {-2, -28, 270, 360, -45, -30, 180, -22.5, -30}},
      {{-50, 30}, -2, {-48, 2, 180, 270, -50, 25, 90, -27.5, 0}},
      {{0, 30}, -2, {-11, 2, 180, 270, -11, 28, 90, 180, -5, 30, 0, -13, 15}},
      {{0, -30}, -2, {11, -2, 0, 90, 11, -28, 270, 360, 5, -30, 180, 13, -15}},
      {{-30, 0}, -2, {-2, -11, 270, 360, -28, -11, 180, 270, -30, -5, 90, -15, -13}},
      {{30, 1}, -2, {2, 12, 90, 180, 28, 12, 0, 90, 30, 6, 270, 15, 14}},
      {{50, 30}, 2, {48, 2, 270, 360, 50, 25, 90, 27.5, 0}},
      {{50, -30}, 2, {2, -28, 180, 270, 45, -30, 0, 22.5, -30}},
      {{-50, -30}, 2, {-48, -2, 90, 180, -50, -25, 270, -27.5, 0}},
      {{-50, 30}, 2, {-2, 28, 0, 90, -45, 30, 180, -22.5, 30}},
      {{0, 30}, 2, {11, 2, 270, 360, 11, 28, 0, 90, 5, 30, 180, 13, 15}},
      {{30, 0}, 2, {2, -11, 180, 270, 28, -11, 270, 360, 30, -5, 90, 15, -13}},
      {{0, -30}, 2, {-11, -2, 90, 180, -11, -28, 180, 270, -5, -30, 0, -13, -15}},
      {{-30, 0}, 2, {-2, 11, 0, 90, -28, 11, 90, 180, -30, 5, 270, -15, 13}},
  };
  const Node source = node_at({0, 0});
  for (const auto& [target, radius, expected] : cases) {
    EXPECT_TRUE(near(summary(*route(source, node_at(target), radius)), expected))
        << target.x << "," << target.y;
  }
  // These two circles overlap, so there is no route for either sign and the result is empty.
  EXPECT_FALSE(route(source, node_at({3, 3}), -2));
  EXPECT_FALSE(route(source, node_at({3, 3}), 2));
}

TEST(Plg, DrawsEdgesBelowNodes) {
  // Edges are listed before the nodes they join, so they can be routed only after the whole list
  // is read. Node 9 does not exist, but the other edges are still drawn. Node 2 is given twice,
  // and the later place (5,1) counts.
  const Plotted plot(ten_by_ten + R"(plg(nmax=4,
      edge(a=3,2,ic=5)=1,2, edge()=1,9, edge(rd=-2)=1,3, edge()=3,3,
      node(n=1)=1,1, node(n=2)=9,9, node(n=2,gt=4,rd=10,gs=0.5,fs=0)=5,1,
      node(n=3,gt=3,rd=8,20,str=knowledge)=5,5);)");
  EXPECT_TRUE(
      plot.outcome.out.shows({"Max number of nodes 4", "node n 1 1 1", "edge 1 9", "Cannot draw this edge"}));
  // The first edge starts at 28.35 + 5.67 = 34.02, on the outline of node 1 with its radius of 2
  // mm, and ends at 141.75 - 28.35 = 113.40, on that of node 2.
  EXPECT_TRUE(
      plot.object(1).shows({"graph", "34.02 28.35 m", "113.40 28.35 l", "1.21 1.42 scale", "FT 5 center show",
                            "34.02 136.08 5.67 90 180 arc", "28.35 28.35 5.67 0 360 arc",
                            "%#text 28.35 25.66 8.50 1 0 1", "%#text 141.75 136.08 17.01 1 0 knowledge"}));
  EXPECT_NEAR(plot.gray_at(5.9, 1.4), 0.5, 0.01);
}

TEST(Plg, RefusesFaultyItems) {
  // The three faults are a node without its parentheses, a stray character after the coordinates,
  // and one node more than nmax allows.
  EXPECT_TRUE(Plotted(ten_by_ten + "plg(node=1,1);").outcome.failed_with("Syntax error."));
  EXPECT_TRUE(Plotted(ten_by_ten + "plg(node(n=1)=1,1x);").outcome.failed_with("Syntax error."));
  EXPECT_TRUE(Plotted(ten_by_ten + "plg(nmax=1,node()=1,1,node()=2,2);")
                  .outcome.failed_with("Error: exceeded max number of nodes."));
}

}  // namespace
}  // namespace zub::test
