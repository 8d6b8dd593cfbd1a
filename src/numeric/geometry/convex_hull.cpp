#include "numeric/geometry/convex_hull.h"

#include <algorithm>
#include <iterator>

namespace zub {
namespace {

/// An edge of the hull found so far, and the points that lie outside it.
struct Edge {
  Point from;
  Point to;
  std::span<Point> outside;

  /// Proportional to the distance of `point` on the outer, which is the right, side.
  double excess(Point point) const { return cross(point - from, to - from); }
};

/// Makes the edge between two vertices and moves the points outside it from `candidates` to the edge.
Edge split(Point from, Point to, std::span<Point>& candidates) {
  Edge edge{from, to};
  const auto inside =
      std::partition(candidates.begin(), candidates.end(), [&](Point p) { return edge.excess(p) > 0; });
  edge.outside = {candidates.begin(), inside};
  candidates = {inside, candidates.end()};
  return edge;
}

/// Takes the farthest point away from those outside the edge. Among several it is the last along the edge,
/// since those in between are no vertices.
Point take_farthest(Edge& edge) {
  const Point along = edge.to - edge.from;
  const auto nearer = [&](Point a, Point b) {
    if (edge.excess(a) != edge.excess(b)) return edge.excess(a) < edge.excess(b);
    return (b.x - a.x) * along.x + (b.y - a.y) * along.y > 0;
  };
  std::iter_swap(edge.outside.begin(), std::max_element(edge.outside.begin(), edge.outside.end(), nearer));
  const Point farthest = edge.outside.front();
  edge.outside = edge.outside.subspan(1);
  return farthest;
}

}  // namespace

Array<Point> convex(std::span<const Point> points) {
  Array<Point> finite;
  std::copy_if(points.begin(), points.end(), std::back_inserter(finite), is_finite);
  if (finite.empty()) return finite;

  const auto is_left_of = [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
  const Point leftmost = *std::min_element(finite.begin(), finite.end(), is_left_of);
  const Point rightmost = *std::max_element(finite.begin(), finite.end(), is_left_of);
  if (leftmost == rightmost) return {leftmost};
  if (finite.size() == 2) return finite;

  Array<Edge> pending;  // the edge that comes next along the hull is on top
  const auto push_two_edges = [&](Point from, Point via, Point to, std::span<Point> candidates) {
    pending.push_back(split(via, to, candidates));
    pending.push_back(split(from, via, candidates));
  };
  push_two_edges(rightmost, leftmost, rightmost, finite);

  Array<Point> vertices;
  while (!pending.empty()) {
    Edge edge = pending.back();
    pending.pop_back();
    if (edge.outside.empty()) {
      vertices.push_back(edge.to);
    } else {
      const Point farthest = take_farthest(edge);
      push_two_edges(edge.from, farthest, edge.to, edge.outside);
    }
  }
  return vertices;
}

}  // namespace zub
