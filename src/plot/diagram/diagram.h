#pragma once

// Diagrams of nodes and edges. Positions and lengths are plot coordinates, unless they are said to be in mm.

#include <optional>
#include <string>

#include "plot/file/plot_object.h"

namespace zub::diagram {

/// Numbered as in gt=.
enum class Shape { circle = 1, square, rounded_box, rectangle };

struct Pen {
  int type;
  double width;  ///< in mm
};

struct Node {
  int number;
  Point centre;
  Shape shape;
  double half_width;  ///< of a rounded box: without its caps
  double half_height;
  Pen pen;
  double gray;
  double label_size;  ///< in mm
  std::optional<std::string> label;
};

struct Edge {
  const Node& source;
  const Node& target;
  double
      radius;  ///< of a loop, or of the bends of an orthogonal edge, which turn clockwise when it is negative
  int loop_position;  ///< dir=
  Pen pen;
  std::optional<Point> arrow;  ///< length and width of the arrow head
  std::optional<double> label;
  double label_size;  ///< in mm
};

}  // namespace zub::diagram
