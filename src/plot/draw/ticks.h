#pragma once

#include <optional>

#include "base/array.h"

namespace zub {

struct TickRule {
  double spacing = 0;  ///< between major ticks: a step, or on a logarithmic axis a factor
  int intervals = 0;   ///< into which minor ticks divide it
  bool logarithmic = false;

  bool has_ticks() const { return spacing > (logarithmic ? 1 : 0); }
};

struct Tick {
  double value;
  bool major;
};

/// The most ticks that one axis may have.
inline constexpr Index max_ticks = 100000;

/// The ticks from `start`, which is a major one, up to `end`. Nothing when there would be more than
/// `max_ticks`.
std::optional<Array<Tick>> axis_ticks(double start, double end, const TickRule& rule);

/// How many ticks there are from `start` up to `end`, without making them: infinite when they cannot be
/// counted.
double tick_count(double start, double end, const TickRule& rule);

}  // namespace zub
