#pragma once

#include <algorithm>
#include <span>

#include "base/array.h"

namespace zub::events {

/// The period of `time`, from 0, among those that begin at the ascending `starts`. Periods are closed on the
/// left; the first also holds all earlier times and the last all later ones.
inline Index period_of(std::span<const double> starts, double time) {
  return std::upper_bound(starts.begin() + 1, starts.end(), time) - starts.begin() - 1;
}

}  // namespace zub::events
