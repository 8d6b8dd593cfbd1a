#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/guarded.h"

namespace zub::events {

/// A point of time that may carry its logarithm. The laws take the logarithm of the same times in every pass
/// over the pieces of a sample, so the sample works it out once for each piece.
struct Moment {
  /// What stands for a logarithm that is not known.
  static constexpr double unknown = std::numeric_limits<double>::quiet_NaN();

  double t = 0;
  double log_t = unknown;  ///< ln t, with t raised to at least `rlog_limit` as `rlog` raises it

  /// The logarithm that a moment at `t` carries.
  static double log_of(double t) { return std::log(std::max(t, rlog_limit)); }

  operator double() const { return t; }
};

/// `rlog` of the time: the logarithm that it carries, if any, counted as `rlog` counts a time below its
/// limit.
inline double rlog(const Moment& moment) {
  if (std::isnan(moment.log_t)) return rlog(moment.t);
  if (moment.t < rlog_limit) [[unlikely]]
    count_problem(NumProblem::exp_or_log_clamped);
  return moment.log_t;
}

}  // namespace zub::events
