#pragma once

#include <span>

#include "base/files.h"
#include "numeric/geometry/point.h"

namespace zub::descr {

/// Writes the commands that draw the row and column points of a correspondence analysis into a plot file,
/// which is named like `out` with ".ps" appended.
void dma_pcf(OutputFile& out, std::span<const Point> rows, std::span<const Point> cols);

}  // namespace zub::descr
