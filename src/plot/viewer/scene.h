#pragma once

// What the viewer sees in a plot file. It does not interpret PostScript: it knows the lines that the plot
// commands write for paths, styles, fills and clipping, and the marker comments for texts and symbols.
// Positions are in points from the origin of the file's first coordinate block.

#include <optional>
#include <string>
#include <variant>

#include "base/array.h"
#include "base/files.h"
#include "plot/file/coordinates.h"
#include "plot/file/text.h"

namespace zub::viewer {

/// Connected lines. Arcs come as many short ones.
struct Line {
  Array<Point> points;
  int type;
  double width;  ///< in points
};

struct Fill {
  Array<Point> outline;
  double gray;
};

struct Label {
  Point position;
  TextAlignment alignment;
  std::string text;
};

struct Symbol {
  int number;
  Point centre;
  double half_size;
};

/// Confines the figures that follow to a rectangle.
struct Clip {
  Point top_left;
  Point bottom_right;
};

struct EndOfClip {};

using Figure = std::variant<Line, Fill, Label, Symbol, Clip, EndOfClip>;

struct Scene {
  Point origin;  ///< on the page
  Array<Figure> figures;
};

/// Reads up to the bounding box that follows the creator line; nothing when the file is not one of ours.
std::optional<BoundingBox> read_own_bounding_box(InputFile& file);

/// Reads the rest of the file; nothing when it has no coordinate block.
std::optional<Scene> read_scene(InputFile& file);

}  // namespace zub::viewer
