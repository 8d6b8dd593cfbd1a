/*
 * Derives print formats from the range of a variable's values: ValueRange::add gathers the range,
 * then format_for_range picks a format from it or widened_to_fit stretches a given one.
 */
#include "files/stata/print_formats.h"

#include <array>
#include <charconv>
#include <cmath>

namespace zub {
namespace {

constexpr int widest_search = 12;

/// The characters of `value` in fixed-point notation with `decimals` decimals.
int fixed_length(double value, int decimals) {
  // The largest double has 309 digits before the point, so sign, point and up to 89 decimals fit.
  std::array<char, 400> text;
  const auto result = std::to_chars(text.begin(), text.end(), value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? static_cast<int>(result.ptr - text.begin())
                                  : static_cast<int>(text.size());
}

}  // namespace

void ValueRange::add(double value) {
  lo = std::min(lo, value);
  hi = std::max(hi, value);
  // A NaN leaves lo and hi as they were, but like an infinity it clears `whole`.
  whole = whole && std::isfinite(value) && value == std::trunc(value);
}

NumberFormat format_for_range(const ValueRange& range, const std::optional<NumberFormat>& chosen) {
  const double lo = range.whole ? range.lo : std::ceil(range.lo);
  const double hi = range.whole ? range.hi : std::floor(range.hi);
  for (int width = 2; width <= widest_search; ++width) {
    // The minus sign costs a column: width 3 holds -99 to 999.
    if (lo > -std::pow(10.0, width - 1) && hi < std::pow(10.0, width)) {
      if (range.whole) return makefmt(width, 0);
      // For 0 to 123.4 the whole part needs width 3, which gives 10.6: three digits, the point and
      // six decimals.
      return chosen ? *chosen : makefmt(width + 7, 6);
    }
  }
  return makefmt(-24, 16);
}

NumberFormat widened_to_fit(const NumberFormat& format, const ValueRange& range) {
  if (format.notation != Notation::fixed || !std::isfinite(range.lo) || !std::isfinite(range.hi))
    return format;
  const int needed =
      std::max(fixed_length(range.lo, format.decimals), fixed_length(range.hi, format.decimals));
  return needed > format.width ? makefmt(needed, format.decimals) : format;
}

}  // namespace zub
