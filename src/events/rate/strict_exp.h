#pragma once

#include <cmath>
#include <limits>

#include "numeric/guarded.h"

namespace zub::events {

/// `rexp`, but infinite where that would hold the result down. A cumulated rate that is held down no longer
/// outweighs the log rates of the events, and a wild trial point would pass for a good one.
inline double strict_exp(double x) {
  const double power = rexp(x);
  return x > rexp_limit ? std::numeric_limits<double>::infinity() : power;
}

/// `strict_exp` of the argument that it had before, where that lies within the limits of `rexp`, or
/// else computed anew. A term without covariates has the same value in every unit of a pass, and its power
/// need not be computed again.
class RememberedPower {
 public:
  double of(double x) {
    if (x == argument_) return power_;
    const double power = strict_exp(x);
    if (std::abs(x) <= rexp_limit) {
      argument_ = x;
      power_ = power;
    }
    return power;
  }

 private:
  double argument_ = std::numeric_limits<double>::quiet_NaN();
  double power_ = 0;
};

}  // namespace zub::events
