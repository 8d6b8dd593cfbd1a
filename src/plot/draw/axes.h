#pragma once

#include <string_view>

#include "command/parameters.h"
#include "plot/file/plot_object.h"

namespace zub {

enum class AxisKind { x, y };

struct AxisStyle {
  double spacing = 0;  ///< between major ticks; 0 for none
  int intervals = 0;   ///< between minor ticks in each such space
  int line_type = solid_line;
  double line_width = LWDef;
  double tick_length = PTLen;
  bool inside = false;       ///< ticks and labels lie inside the plot area
  double font_size = FSDef;  ///< 0 for no labels
  NumberFormat format;

  /// The style that tl=, dir=, fs= and fmt= ask for.
  static AxisStyle with_labels_of(const ParameterStore& pm);
};

/// Draws an axis along the lower or the left edge of the plot area as one object.
Status pl_axis(AxisKind kind, const AxisStyle& style, std::string_view title);

}  // namespace zub
