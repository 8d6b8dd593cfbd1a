#pragma once

#include <vector>

#include "plot/viewer/scene.h"
#include "plot/viewer/viewport.h"
#include "plot/viewer/xlib.h"

namespace zub::viewer {

/// A window and the means to draw in it.
struct Canvas {
  Display* display = nullptr;
  Window window = 0;
  GC context = nullptr;
  XFontStruct* font = nullptr;
  unsigned long black = 0;
  unsigned long white = 0;
  std::vector<unsigned long> x_colors;  ///< those of the colours that the display could give
};

/// Draws a scene. Line widths are `pixels_per_point` times their own, however the window is stretched.
void x_graph(const Canvas& canvas, const Scene& scene, const Viewport& viewport, double pixels_per_point);

}  // namespace zub::viewer
