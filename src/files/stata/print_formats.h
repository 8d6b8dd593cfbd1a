#pragma once

// Print formats for imported numeric variables, chosen so that every value that is stored fits them.

#include <optional>

#include "base/number_format.h"

namespace zub {

/// The smallest and largest value of a numeric variable, 0 included, and whether all are whole numbers.
struct ValueRange {
  double lo = 0;
  double hi = 0;
  bool whole = true;

  void add(double value);
};

/// For whole numbers the narrowest width from 2 to 12 that holds them, with no decimals; otherwise `chosen`
/// or that width plus 7 with 6 decimals. A range beyond 12 digits gets the exponent form -24.16.
NumberFormat format_for_range(const ValueRange& range, const std::optional<NumberFormat>& chosen);

/// `format`, widened where a value of the range does not fit it in fixed-point notation.
NumberFormat widened_to_fit(const NumberFormat& format, const ValueRange& range);

}  // namespace zub
