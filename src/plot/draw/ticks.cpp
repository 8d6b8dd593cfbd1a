/*
 * Places the ticks of an axis or counts them without placing them. Both ways take major ticks from
 * the same formula and stop at the same tolerance beyond the end, so a change to one has to be
 * matched in the other.
 */
#include "plot/draw/ticks.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"

namespace zub {
namespace {

// Reckoned from the number of the tick rather than by repeated addition, so that rounding errors
// do not pile up.
double major_tick(double start, double k, const TickRule& rule) {
  if (rule.logarithmic) return start * std::pow(rule.spacing, k);
  const double value = start + k * rule.spacing;
  // From -0.3 in steps of 0.1, the third step may leave a remnant near 5.6e-17 where 0 is meant.
  return std::abs(value) <= EPSI1 * rule.spacing ? 0 : value;
}

/// How far rounding errors may carry the last tick beyond the end.
double end_tolerance(double start, double end, const TickRule& rule) {
  if (rule.logarithmic) return EPSI1 * std::abs(end);
  // The second term takes over where the coordinates are huge beside the spacing.
  return std::max(EPSI1 * rule.spacing, EPSI * std::max(std::abs(start), std::abs(end)));
}

}  // namespace

std::optional<Array<Tick>> axis_ticks(double start, double end, const TickRule& rule) {
  Array<Tick> ticks;
  if (!rule.has_ticks()) return ticks;
  const double tolerance = end_tolerance(start, end, rule);
  const int intervals = std::max(rule.intervals, 1);
  for (Index number = 0;; ++number) {
    const double major = major_tick(start, static_cast<double>(number), rule);
    // From 10 with factor 10 the gap is 90, so nine intervals put minor ticks at 20, 30 and so on
    // to 90.
    const double gap = rule.logarithmic ? major * (rule.spacing - 1) : rule.spacing;
    for (int k = 0; k < intervals; ++k) {
      const double value = k == 0 ? major : major + k * (gap / intervals);
      if (value - end > tolerance) return ticks;
      // Tested after the end, so exactly `max_ticks` ticks still pass. It also stops the loop when
      // the spacing is too small to advance the value.
      if (std::ssize(ticks) == max_ticks) return std::nullopt;
      ticks.push_back({value, k == 0});
    }
  }
}

double tick_count(double start, double end, const TickRule& rule) {
  const double tolerance = end_tolerance(start, end, rule);
  if (!rule.has_ticks() || start - end > tolerance) return 0;
  const double last_value = end + tolerance;
  // The number of the last major tick, from a first guess that rounding may have put one off.
  double last = rule.logarithmic ? std::log(last_value / start) / std::log(rule.spacing)
                                 : (last_value - start) / rule.spacing;
  if (!std::isfinite(last)) return last;
  last = std::max(std::floor(last), 0.0);
  if (major_tick(start, last + 1, rule) <= last_value) ++last;
  if (last > 0 && major_tick(start, last, rule) > last_value) --last;

  const int intervals = std::max(rule.intervals, 1);
  const double major = major_tick(start, last, rule);
  const double step = (rule.logarithmic ? major * (rule.spacing - 1) : rule.spacing) / intervals;
  // From 0 to 10 with spacing 4 and two intervals, the last major tick is number 2, at 8, and one
  // minor follows at 10: 2 * 2 + 1 + 1 = 6. The clamp keeps the next major tick from counting as a
  // minor one.
  const double minors = std::clamp(std::floor((last_value - major) / step), 0.0, intervals - 1.0);
  return last * intervals + 1 + minors;
}

}  // namespace zub
