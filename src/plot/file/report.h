#pragma once

// What the commands say about the plot file and its coordinate system.

#include "plot/file/coordinates.h"

namespace zub {

/// Prints the size of the plot area and its place on the page.
void print_plot_area(const PlotCoordinates& system);

enum class MarkLogarithmic { no, yes };

/// Prints the ranges of both axes.
void print_user_coordinates(const PlotCoordinates& system, MarkLogarithmic mark = MarkLogarithmic::no);

/// Prints the name of the current plot file and the ranges of its axes.
void xlog_prn();

}  // namespace zub
