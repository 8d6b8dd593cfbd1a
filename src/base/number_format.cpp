/*
 * Turns a width and a number of decimals into a checked format, and prints numbers with it.
 * `makefmt` and `makenfmt` do all the limiting of widths and decimals, so the `append` methods use
 * the members as they find them. The `with_` methods copy a format with one member changed, and
 * the call operators are `append` into an empty string.
 */
#include "base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/format.h"

namespace zub {
namespace {

constexpr int max_width = 99;
constexpr int exponent_overhead = 8;  // a blank, the sign, the leading digit, the point and "e+00"

}  // namespace

// The sign of `width` chooses the notation and is then dropped, so the notation must be settled
// before `width` is overwritten. A width of 0 with a positive `minwidth` gives fixed notation, and
// only without both is the result general, with width 0.
NumberFormat makefmt(int width, int decimals, int minwidth, char separator, NumberStyle style) {
  const Notation notation = width < 0                   ? Notation::exponent
                            : width > 0 || minwidth > 0 ? Notation::fixed
                                                        : Notation::general;
  // The inner `max` comes before `abs` because the absolute value of the smallest `int` does not
  // fit an `int`.
  width = std::min(std::max(std::abs(std::max(width, -max_width)), minwidth), max_width);
  decimals = std::clamp(decimals, 0, max_width);
  if (notation == Notation::fixed) decimals = std::min(decimals, width);
  // Makes room for the decimals asked for: width -5 with 3 decimals becomes 3 + 8 = 11 wide. This
  // comes after the limit, so 99 decimals give a width of 107.
  if (notation == Notation::exponent) width = std::max(width, decimals + exponent_overhead);
  return {notation, width, decimals, separator, style};
}

// `signed_width` carries the notation through `makefmt`: an exponent format 12 wide goes in as -12
// and comes out in exponent notation again.
NumberFormat NumberFormat::at_least(int minwidth) const {
  return makefmt(signed_width(), decimals, minwidth, separator, style);
}

NumberFormat NumberFormat::with_separator(char new_separator) const {
  return {notation, width, decimals, new_separator, style, significance};
}

NumberFormat NumberFormat::with_style(NumberStyle new_style) const {
  return {notation, width, decimals, separator, new_style, significance};
}

NumberFormat NumberFormat::with_significance(Significance new_significance) const {
  return {notation, width, decimals, separator, style, new_significance};
}

void NumberFormat::append(std::string& text, double value) const {
  Conversion conversion{.letter = 'g', .width = width, .zero_padded = style == NumberStyle::zero_padded};
  // In general notation the precision stays unset, and `decimals` has no effect.
  if (notation != Notation::general) {
    conversion.letter = notation == Notation::fixed ? 'f' : 'e';
    conversion.precision = decimals;
  }
  // The brackets are added outside the field, so a width of 8 takes 10 characters, and the
  // separator follows the closing one.
  if (style == NumberStyle::parenthesised) text += '(';
  if (notation == Notation::general && significance != Significance::six) {
    append_to_read_back(text, value, significance == Significance::float_exact);
  } else {
    append_real(text, conversion, value);
  }
  if (style == NumberStyle::parenthesised) text += ')';
  if (separator != no_separator) text += separator;
}

std::string NumberFormat::operator()(double value) const {
  std::string text;
  append(text, value);
  return text;
}

IntegerFormat makenfmt(int width, int minwidth, char separator) {
  return {std::min(std::max(width, minwidth), max_width), separator};
}

void IntegerFormat::append(std::string& text, std::int64_t value) const {
  append_integer(text, {.letter = 'd', .width = width}, value);
  if (separator != no_separator) text += separator;
}

std::string IntegerFormat::operator()(std::int64_t value) const {
  std::string text;
  append(text, value);
  return text;
}

}  // namespace zub
