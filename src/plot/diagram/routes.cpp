#include "plot/diagram/routes.h"

#include <algorithm>
#include <cmath>

namespace zub::diagram {
namespace {

constexpr Point right{1, 0};
constexpr Point up{0, 1};
constexpr Point left{-1, 0};
constexpr Point down{0, -1};

constexpr int quarter_turn = 90;

/// The angle of one of these four directions.
int angle_of(Point direction) { return static_cast<int>(std::lround(direction_of(direction))); }

bool is_horizontal(Point direction) { return direction.y == 0; }

/// How far a node reaches from its centre, the caps of a rounded box included.
Point reach_of(const Node& node) {
  return {node.half_width + (node.shape == Shape::rounded_box ? node.half_height : 0), node.half_height};
}

/// The middle of the side of a node that faces `direction`.
Point side_of(const Node& node, Point direction) {
  return node.centre + Point{direction.x * reach_of(node).x, direction.y * reach_of(node).y};
}

/// Three quarters of a circle, joined to the node by two tangents.
Route loop(const Edge& edge) {
  constexpr int upper_left = 1, lower_left = 2, lower_right = 3;
  const Node& node = edge.source;
  const int position = edge.loop_position;
  const Point sideways = position == upper_left || position == lower_left ? left : right;
  const Point vertical = position == lower_left || position == lower_right ? down : up;
  const double radius = edge.radius > 0 ? edge.radius : 1.5 * node.half_height;
  const Point corner = node.centre + (node.half_width - node.half_height) * sideways;
  const Point centre = corner + radius * (sideways + vertical);

  // The arc leaves out the quarter that faces the corner.
  const bool starts_sideways = cross(vertical, sideways) > 0;
  const int from = angle_of(-1 * (starts_sideways ? sideways : vertical));
  const int to = from + 3 * quarter_turn;
  return {.bends = {{centre, radius, from, to > 360 ? to - 360 : to}},
          .legs = {{corner, corner + radius * sideways}, {corner, corner + radius * vertical}},
          .tip = corner + node.half_height * vertical,
          .angle = static_cast<double>(angle_of(-1 * vertical)),
          .label = centre + radius * sideways};
}

/// From the point aimed at back to the outline of the target, for a line that arrives along `heading`.
double distance_to_outline(const Node& target, Point heading) {
  if (target.shape == Shape::circle || target.shape == Shape::rounded_box) return target.half_height;
  return std::min(target.half_width / std::abs(heading.x), target.half_height / std::abs(heading.y));
}

Route straight_line(const Edge& edge) {
  const Node& source = edge.source;
  const Node& target = edge.target;
  Leg line{source.centre, target.centre};
  double angle = 0;
  if (edge.arrow) {
    if (target.shape == Shape::rounded_box) {
      line.to.x = std::clamp(line.from.x, line.to.x - target.half_width, line.to.x + target.half_width);
    }
    const Point way = line.to - line.from;
    angle = direction_of(way);
    line.to = line.to - distance_to_outline(target, unit_step(angle)) * unit_step(angle);
    if (way.y == 0) {
      line.from.x += std::copysign(source.half_width, way.x);
      line.to.y = line.from.y;
    } else if (way.x == 0) {
      line.from.y += std::copysign(source.half_height, way.y);
      line.to.x = line.from.x;
    }
  }
  return {.legs = {line}, .tip = line.to, .angle = angle, .label = midpoint(line.from, line.to)};
}

/// Builds the routes that consist of horizontal and vertical legs.
class OrthogonalRouter {
 public:
  explicit OrthogonalRouter(const Edge& edge)
      : source_(edge.source),
        target_(edge.target),
        r_(std::abs(edge.radius)),
        arrow_length_(edge.arrow ? edge.arrow->x : 0) {}

  std::optional<Route> clockwise() const {
    const auto [xs, ys] = source_.centre;
    const auto [xt, yt] = target_.centre;
    const auto [ws, hs] = reach_of(source_);
    const auto [wt, ht] = reach_of(target_);
    if (yt >= ys + hs + r_ && xt - wt - r_ >= xs) return one_bend(up, right);
    if (xs + ws + r_ <= xt && yt + ht + r_ <= ys) return one_bend(right, down);
    if (xt + wt + r_ <= xs && yt + r_ <= ys - hs) return one_bend(down, left);
    if (xt <= xs - r_ - ws && ys <= yt - r_ - ht) return one_bend(left, up);
    if (ys + 2 * r_ <= yt) return detour(left, up);
    if (xs + 2 * r_ <= xt) return detour(up, right);
    if (yt + 2 * r_ <= ys) return detour(right, down);
    if (xt + 2 * r_ <= xs) return detour(down, left);
    return std::nullopt;
  }

  std::optional<Route> counterclockwise() const {
    const auto [xs, ys] = source_.centre;
    const auto [xt, yt] = target_.centre;
    const auto [ws, hs] = reach_of(source_);
    const auto [wt, ht] = reach_of(target_);
    if (xs + ws + r_ <= xt && ys + r_ + ht <= yt) return one_bend(right, up);
    if (yt >= ys + 2 * r_ && xt + wt > xs) return detour(right, up);
    if (xt - wt - r_ >= xs && ys - hs - r_ >= yt) return one_bend(down, right);
    if (xs + 2 * r_ <= xt) return detour(down, right);
    if (xt + r_ <= xs - ws && yt + ht + r_ <= ys) return one_bend(left, down);
    if (yt + 2 * r_ <= ys) return detour(left, down);
    if (ys + hs + r_ <= yt && xt + wt <= xs) return one_bend(up, left);
    if (xt + 2 * r_ <= xs) return detour(up, left);
    return std::nullopt;
  }

 private:
  /// A route while it grows: it has got as far as `position`, heading in `direction`.
  struct Walk {
    Point position;
    Point direction;
    Route route;
  };

  /// Goes on towards `corner` and rounds it.
  void turn(Walk& walk, Point corner, Point direction) const {
    const bool to_the_left = cross(walk.direction, direction) > 0;
    const int from = angle_of(to_the_left ? -1 * direction : walk.direction);
    walk.route.legs.push_back({walk.position, corner - r_ * walk.direction});
    walk.route.bends.push_back({corner + r_ * (direction - walk.direction), r_, from, from + quarter_turn});
    walk.position = corner + r_ * direction;
    walk.direction = direction;
  }

  /// Goes on to the target. The last leg ends inside the arrow head.
  Route arrive(Walk& walk, Point label) const {
    Route& route = walk.route;
    route.tip = side_of(target_, -1 * walk.direction);
    route.angle = angle_of(walk.direction);
    route.legs.push_back({walk.position, route.tip - arrow_length_ / 2 * walk.direction});
    route.label = label;
    return route;
  }

  /// The label goes on the longer leg.
  Route one_bend(Point leaving, Point arriving) const {
    const Point start = side_of(source_, leaving);
    const Point end = side_of(target_, -1 * arriving);
    const Point on_horizontal = is_horizontal(leaving) ? start : end;
    const Point on_vertical = is_horizontal(leaving) ? end : start;
    const Point corner{on_vertical.x, on_horizontal.y};
    const bool vertical_is_longer = length(corner - on_horizontal) < length(corner - on_vertical);

    Walk walk{start, leaving};
    turn(walk, corner, arriving);
    return arrive(walk, midpoint(corner, vertical_is_longer ? on_vertical : on_horizontal));
  }

  /// Leaves the source `outward`, goes `along` outside both nodes and comes back to the target.
  Route detour(Point outward, Point along) const {
    const auto depth = [outward](Point point) { return point.x * outward.x + point.y * outward.y; };
    const Point start = side_of(source_, outward);
    const Point end = side_of(target_, outward);
    const double farthest = std::max(depth(start), depth(end)) + arrow_length_ + r_;
    const Point first_corner = start + (farthest - depth(start)) * outward;
    const Point second_corner = end + (farthest - depth(end)) * outward;

    Walk walk{start, outward};
    turn(walk, first_corner, along);
    turn(walk, second_corner, -1 * outward);
    return arrive(walk, midpoint(first_corner, second_corner));
  }

  const Node& source_;
  const Node& target_;
  double r_;
  double arrow_length_;
};

}  // namespace

std::optional<Route> find_route(const Edge& edge) {
  if (&edge.source == &edge.target) return loop(edge);
  if (edge.radius == 0) return straight_line(edge);
  const OrthogonalRouter router(edge);
  return edge.radius < 0 ? router.clockwise() : router.counterclockwise();
}

}  // namespace zub::diagram
