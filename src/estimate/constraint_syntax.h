#pragma once

#include <optional>
#include <span>
#include <string>

#include "base/matrix.h"

namespace zub {

/// The equations R b = D for the parameters b.
struct ParameterEquations {
  Matrix ConR;         ///< the coefficients, one row per constraint
  Array<double> ConD;  ///< the right-hand sides

  /// The number of constraints.
  Index NCon() const { return ConR.rows(); }
};

/// Reads and echoes items such as con=b1-2*b3=0.5.
std::optional<ParameterEquations> get_con(std::span<const std::string> items, Index NParm);

}  // namespace zub
