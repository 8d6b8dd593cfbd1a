#pragma once

#include <optional>
#include <vector>

#include "plot/diagram/diagram.h"

namespace zub::diagram {

/// An arc, counterclockwise between two angles in degrees.
struct Bend {
  Point centre;
  double radius;
  int from;
  int to;
};

struct Leg {
  Point from;
  Point to;
};

/// The way of an edge.
struct Route {
  std::vector<Bend> bends;
  std::vector<Leg> legs;
  Point tip;         ///< of the arrow head
  double angle = 0;  ///< in which it points, in degrees
  Point label;
};

/// A loop, a straight line or an orthogonal route; nothing when the nodes leave no room for the bends.
std::optional<Route> find_route(const Edge& edge);

}  // namespace zub::diagram
