#pragma once

#include <cstdint>

#include "base/files.h"

namespace zub {

/// Writes the opening comments of a plot file and the PostScript procedures that its drawing uses. Returns
/// the position of the line that stands in for the bounding box.
std::int64_t ps_init(OutputFile& file);

}  // namespace zub
