#pragma once

#include <limits>

#include "numeric/guarded.h"

namespace zub::events {

/// `rexp`, but infinite where that would hold the result down. A cumulated rate that is held down no longer
/// outweighs the log rates of the events, and a wild trial point would pass for a good one.
inline double strict_exp(double x) {
  const double power = rexp(x);
  return x > rexp_limit ? std::numeric_limits<double>::infinity() : power;
}

}  // namespace zub::events
