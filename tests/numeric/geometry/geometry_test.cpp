/*
 * Checks plane geometry on small inputs whose answers can be worked out by hand or follow from a
 * known curve. The hull tests fix the order of the corners and what is dropped, the Akima tests
 * look at refined curves and at the errors for unsuitable input, and the contour tests follow
 * level lines through small grids. Many results are compared point by point, so a change in the
 * starting point or direction of a hull or contour fails here even when the shape stays the same.
 */
#include <cmath>
#include <vector>

#include "numeric/geometry/akima.h"
#include "numeric/geometry/contour.h"
#include "numeric/geometry/convex_hull.h"
#include "support/text.h"

namespace zub::test {
namespace {

using Points = Array<Point>;

TEST(ConvexHull, RunsCounterclockwiseAndEndsAtTheRightmostPoint) {
  // In the first case (1, 1) lies inside and (1, 0) on an edge, and both are dropped. Of the two
  // rightmost points the upper one comes last. Points on one line leave their two ends, equal
  // points leave one, and a point with a NaN is ignored.
  const struct {
    Points points;
    Points hull;
  } cases[] = {
      {{{1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 2}, {2, 2}}, {{0, 2}, {0, 0}, {2, 0}, {2, 2}}},
      {{{2, 1}, {1, 1}, {3, 1}, {0, 0}, {4, 0}}, {{3, 1}, {1, 1}, {0, 0}, {4, 0}}},  // three equally far
      {{{0, 0}, {1, 1}, {3, 1}, {2, 1}, {4, 0}}, {{3, 1}, {1, 1}, {0, 0}, {4, 0}}},
      {{{1, 5}, {1, 9}, {1, 2}}, {{1, 2}, {1, 9}}},
      {{{1, 1}, {0, 0}, {2, 2}, {NAN, 7}}, {{0, 0}, {2, 2}}},
      {{{3, 3}, {3, 3}, {3, 3}}, {{3, 3}}},
      {{}, {}},
  };
  for (const auto& [points, hull] : cases) EXPECT_TRUE(convex(points) == hull) << points.size() << " points";
}

TEST(ConvexHull, KeepsEveryPointOfAParabola) {
  Points points;
  for (int i = 0; i < 20000; ++i) {
    // 7919 and 20000 have no common factor, so each x from 0 to 19999 turns up once, in scrambled
    // order. The squares are whole numbers that a double holds exactly.
    const double x = (i * 7919) % 20000;
    points.push_back({x, x * x});
  }
  const Points hull = convex(points);
  ASSERT_EQ(hull.size(), points.size());
  // Counterclockwise along the parabola means from left to right, so the hull is the input sorted
  // by x.
  for (Index i = 0; i < std::ssize(hull); ++i) ASSERT_EQ(hull[i].x, i);
}

TEST(Akima, InterpolatesAFunction) {
  const Points points{{0, 0}, {1, 2}, {3, 1}, {4, 5}, {7, 4}, {8, 9}};
  const AkimaCurve curve = splakima(AkimaMode::function, points, 2);
  Numbers between;
  // With two steps per interval the even places hold the given points and the odd ones the
  // middles.
  for (Index i = 1; i < std::ssize(curve.points); i += 2) between.push_back(curve.points[i].y);
  // SciPy, Akima1DInterpolator, at the middle of each interval.
  EXPECT_TRUE(near(between, {1.2678571429, 1.4902003484, 2.8911740389, 4.4848042081, 5.7988505747}));
}

TEST(Akima, FollowsACircleThroughItsPoints) {
  Points points;
  for (int degrees = 0; degrees <= 360; degrees += 30) points.push_back(unit_step(degrees));
  const AkimaCurve curve = splakima(AkimaMode::plane_curve, points, 4);
  // 13 points bound 12 intervals of 4 steps each, and the end point makes 49. Given point 5
  // therefore sits at place 5 * 4 = 20. Places 8 to 40, which are measured below, run from point 2
  // to point 10, the ones with two neighbours on either side.
  ASSERT_EQ(curve.points.size(), 49);
  EXPECT_TRUE(curve.points[20] == points[5]);
  // The chords would miss the circle by 0.034.
  for (Index i = 8; i <= 40; ++i) EXPECT_NEAR(length(curve.points[i]), 1, 0.001);
}

TEST(Akima, RefusesUnsuitablePoints) {
  const Points there_and_back{{0, 0}, {1, 1}, {0, 2}};
  EXPECT_EQ(splakima(AkimaMode::plane_curve, there_and_back, 1).error, AkimaError::too_few_points);
  // x runs 0, 1, 0, which a plane curve may do but a function may not.
  EXPECT_EQ(splakima(AkimaMode::function, there_and_back, 2).error, AkimaError::not_monotone);
  EXPECT_EQ(splakima(AkimaMode::plane_curve, Points{{1, 1}, {1, 1}}, 2).error, AkimaError::repeated_point);
}

TEST(Contours, CloseAroundAPeak) {
  const auto pieces = trace_contours(Grid<float>::of({{0, 0, 0}, {0, 4, 0}, {0, 0, 0}}), 1);
  ASSERT_EQ(pieces.size(), 1);
  EXPECT_TRUE(pieces[0].closed);
  // Between 0 at the rim and 4 at the peak, level 1 is crossed a quarter of the way in. x counts
  // columns and y rows, and a closed piece repeats its first point at the end.
  EXPECT_TRUE(pieces[0].points == (Points{{1, 0.25}, {1.75, 1}, {1, 1.75}, {0.25, 1}, {1, 0.25}}));
}

TEST(Contours, EndAtUndefinedValues) {
  const auto pieces = trace_contours(Grid<float>::of({{0, 0, NAN, 0, 0}, {2, 2, 2, 2, 2}}), 1);
  // The NaN in column 2 spoils the cells on both sides of it, so the line at height 0.5 breaks
  // into one piece over columns 0 to 1 and another over 3 to 4.
  ASSERT_EQ(pieces.size(), 2);
  EXPECT_TRUE(pieces[0].points == (Points{{0, 0.5}, {1, 0.5}}));
  EXPECT_TRUE(pieces[1].points == (Points{{3, 0.5}, {4, 0.5}}));
  EXPECT_FALSE(pieces[0].closed);
}

TEST(Contours, CutOffTheNearerCornersOfASaddle) {
  const auto saddle = Grid<float>::of({{0, 4}, {4, 0}});
  // All four edges are crossed, so the crossings could be joined in two ways. Level 1 cuts off the
  // corners of value 0, level 3 those of value 4.
  EXPECT_TRUE(trace_contours(saddle, 1).at(0).points == (Points{{0.25, 0}, {0, 0.25}}));
  EXPECT_TRUE(trace_contours(saddle, 3).at(0).points == (Points{{0.75, 0}, {1, 0.25}}));
}

}  // namespace
}  // namespace zub::test
