#pragma once

// Values in the parameter lists that psetup and dplot read themselves. Each function returns whether the
// value was there and acceptable; after a failure neither the scanner nor the target is of any use.

#include "base/scanner.h"

namespace zub {

/// A length in mm, which must be positive.
inline bool read_plot_length(Scanner& scan, double& mm) {
  mm = scan.real().value_or(0);
  return mm > 0;
}

/// The x,y of psorg=.
inline bool read_page_position(Scanner& scan, int& x, int& y) {
  const auto first = scan.integer();
  const auto second = first && scan.accept(',') ? scan.integer() : std::nullopt;
  x = first.value_or(0);
  y = second.value_or(0);
  return second.has_value();
}

}  // namespace zub
