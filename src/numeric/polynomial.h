#pragma once

#include <initializer_list>

namespace zub {

/// The value at `x` of the polynomial with these coefficients, highest power first (Horner's scheme).
constexpr double horner(double x, std::initializer_list<double> coefficients) {
  double value = *coefficients.begin();
  for (auto next = coefficients.begin() + 1; next != coefficients.end(); ++next) value = value * x + *next;
  return value;
}

}  // namespace zub
