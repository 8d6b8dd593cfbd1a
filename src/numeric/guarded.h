#pragma once

// The exponential and the logarithm for likelihoods: a wild trial value gives a finite result, and is
// counted.

#include <cmath>

#include "numeric/problem_counters.h"

namespace zub {

inline constexpr double rexp_limit = 350;     ///< the largest magnitude that `rexp` takes as it is
inline constexpr double rlog_limit = 1e-152;  ///< the smallest argument that `rlog` takes as it is

/// e^x, with x held within [-350, 350].
inline double rexp(double x) {
  if (std::abs(x) > rexp_limit) [[unlikely]] {
    count_problem(NumProblem::exp_or_log_clamped);
    x = std::copysign(rexp_limit, x);
  }
  return std::exp(x);
}

/// ln x, with x raised to at least 1e-152.
inline double rlog(double x) {
  if (x < rlog_limit) [[unlikely]] {
    count_problem(NumProblem::exp_or_log_clamped);
    x = rlog_limit;
  }
  return std::log(x);
}

}  // namespace zub
