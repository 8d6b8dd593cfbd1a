#pragma once

#include <span>

#include "plot/diagram/routes.h"

namespace zub::diagram {

/// Draws an edge along its route, with its arrow head and its label.
void draw_edge(PlotObject& object, const Edge& edge, const Route& route);

/// Draws the nodes, which cover what lies below them.
void plg_nodes(PlotObject& object, std::span<const Node> nodes);

}  // namespace zub::diagram
