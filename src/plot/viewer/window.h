#pragma once

#include "base/status.h"
#include "plot/viewer/scene.h"

namespace zub::viewer {

/// Shows the part `box` of a scene on the X11 display, at `zoom` times its size on paper, until a key is
/// pressed or the window is closed. The connection and the window are kept for the next time.
Status show_in_window(const Scene& scene, const BoundingBox& box, double zoom);

}  // namespace zub::viewer
