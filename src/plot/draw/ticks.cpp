#include "plot/draw/ticks.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"

namespace zub {
namespace {

constexpr Index max_ticks = 100000;

double major_tick(double start, Index number, const TickRule& rule) {
  const auto k = static_cast<double>(number);
  if (rule.logarithmic) return start * std::pow(rule.spacing, k);
  const double value = start + k * rule.spacing;
  return std::abs(value) <= EPSI1 * rule.spacing ? 0 : value;
}

/// How far rounding errors may carry the last tick beyond the end.
double end_tolerance(double start, double end, const TickRule& rule) {
  if (rule.logarithmic) return EPSI1 * std::abs(end);
  return std::max(EPSI1 * rule.spacing, EPSI * std::max(std::abs(start), std::abs(end)));
}

}  // namespace

std::optional<Array<Tick>> axis_ticks(double start, double end, const TickRule& rule) {
  Array<Tick> ticks;
  if (!rule.has_ticks()) return ticks;
  const double tolerance = end_tolerance(start, end, rule);
  const int intervals = std::max(rule.intervals, 1);
  for (Index number = 0;; ++number) {
    const double major = major_tick(start, number, rule);
    const double gap = rule.logarithmic ? major * (rule.spacing - 1) : rule.spacing;
    for (int k = 0; k < intervals; ++k) {
      const double value = k == 0 ? major : major + k * (gap / intervals);
      if (value - end > tolerance) return ticks;
      if (std::ssize(ticks) == max_ticks) return std::nullopt;
      ticks.push_back({value, k == 0});
    }
  }
}

}  // namespace zub
