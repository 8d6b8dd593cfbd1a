/*
 * Reads lists such as 1,2,5(5)20 into single points and checks them against the kind of list.
 * `read_points` takes one entry at a time through `read_list`; each number must pass `may_follow`,
 * and one followed by a bracket is read again as a range, which must pass `range_fits` before
 * `expand` adds its points. Text that is no number just ends the list, while a number or range
 * that does not fit makes the whole list fail.
 */
#include "base/number_lists.h"

#include <cmath>

#include "base/constants.h"
#include "base/output.h"

namespace zub::parameter {
namespace {

constexpr double max_range_steps = 100000;

bool may_follow(PointList kind, const Array<double>& points, double x) {
  if (points.empty()) return kind == PointList::values || (kind == PointList::levels ? x < 1 : x >= 0);
  if (kind == PointList::times) return x > points.back();
  return kind != PointList::levels || (x < points.back() && x > 0);
}

// The step is a size and must be positive even for a falling range, as `expand` takes the
// direction from the two ends. Times must rise and levels must fall.
bool range_fits(PointList kind, const Range& range) {
  if (range.step <= EPSI1 || std::abs(range.to - range.from) <= EPSI1) return false;
  switch (kind) {
    case PointList::values: break;
    case PointList::times: return range.to > range.from;
    case PointList::shades: return range.to <= 1;
    case PointList::levels: return range.to >= EPSI1 && range.to < range.from;
  }
  return true;
}

/// Appends the points of a range behind its first.
bool expand(const Range& range, Array<double>& points) {
  // `EPSI1` keeps a quotient that rounding left just below a whole number from losing a step. For
  // 5(5)20 this gives 3 steps, and for 1(5)3 it gives 0, which is refused.
  const double steps = std::floor(std::abs(range.to - range.from) / range.step + EPSI1);
  if (steps < 1 || steps > max_range_steps) {
    printf1("Error: exceeded limits of t/tp/x/gss/qo/qt parameter.\n");
    printf1("or there might be an error in the increment.\n");
    return false;
  }
  const double step = range.to < range.from ? -range.step : range.step;
  // Needs the range's first point already at the back of `points`, as each new point builds on the
  // one before.
  for (int i = 0; i < steps; ++i) points.push_back(points.back() + step);
  const double last = range.from + steps * step;
  if (std::abs(last - range.to) <= EPSI1) {
    // Replaces the sum, with its rounding errors, by the end as the user wrote it.
    points.back() = range.to;
  } else if (last < range.to) {
    // A rising range whose steps miss its end gets the end as well: 1(2)6 gives 1, 3, 5 and 6.
    points.push_back(range.to);
  }
  return true;
}

}  // namespace

std::optional<double> read_real(Scanner& scan) {
  const auto value = scan.real();
  if (value) scan.skip_dbl();
  return value;
}

std::optional<Range> read_range(Scanner& scan) {
  const auto from = scan.real();
  const auto step = from && scan.accept('(') ? scan.real() : std::nullopt;
  const auto to = step && scan.accept(')') ? read_real(scan) : std::nullopt;
  if (!to) return std::nullopt;
  return Range{*from, *step, *to};
}

bool read_points(Scanner& scan, PointList kind, Array<double>& points) {
  points.clear();
  bool valid = true;
  const bool any = read_list(scan, [&](Scanner& entry) {
    // Keeps the place before the number, because `read_range` has to read the range's first value
    // again.
    Scanner at_number = entry;
    const auto x = read_real(entry);
    // `valid` stays true here, so for "1,2,x" the points 1 and 2 are accepted and ",x" is left in
    // the scanner.
    if (!x) return false;
    valid = may_follow(kind, points, *x);
    points.push_back(*x);
    if (valid && entry.peek() == '(') {
      const auto range = read_range(at_number);
      valid = range && range_fits(kind, *range) && expand(*range, points);
      entry = at_number;
    }
    return valid;
  });
  return any && valid;
}

}  // namespace zub::parameter
