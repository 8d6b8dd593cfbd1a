/*
 * Holds one list of point groups for the whole program, replaced or released as a whole, and words
 * the titles of their objects.
 */
#include "plot/quick/scatter_plot.h"

#include "base/format.h"

namespace zub {
namespace {

ScatterPlotPoints current;

}  // namespace

std::string ScatterGroup::title(std::string_view command) const {
  return formatted("%s [group %d]", command, value);
}

const ScatterPlotPoints& scatter_plot() { return current; }

void set_scatter_plot(ScatterPlotPoints groups) { current = std::move(groups); }

void release_scatter_plot() { release(current); }

}  // namespace zub
