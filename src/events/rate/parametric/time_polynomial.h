#pragma once

// The polynomial b1 t + ... + bd t^d, whose coefficients make up term B of the models 4, 5, 20 and 21. Term A
// takes the place of the power 0, so a derivative by "the power k" is one by A for k = 0 and by bk otherwise.

#include <span>

#include "events/rate/parametric/unit.h"

namespace zub::events {

/// The parameters that go with t^k.
inline ParameterRange power_range(const Unit& unit, Index k) {
  return k == 0 ? unit.layout.terms[0] : unit.layout.terms[1].single(k - 1);
}

/// b1 to bd.
inline std::span<const double> coefficients(const Unit& unit) {
  return unit.layout.terms.size() > 1 ? unit.layout.terms[1].of(unit.TPar) : std::span<const double>();
}

/// The polynomial at time t, by Horner's scheme.
inline double time_polynomial(std::span<const double> b, double t) {
  double value = 0;
  for (auto coefficient = b.rbegin(); coefficient != b.rend(); ++coefficient)
    value = (value + *coefficient) * t;
  return value;
}

/// Adds factor t^k to element k, for all of `sums`.
inline void add_powers(std::span<double> sums, double factor, double t) {
  for (double& sum : sums) {
    sum += factor;
    factor *= t;
  }
}

/// Adds the first derivatives by the powers from 0 on.
inline void add_power_slopes(UnitSums& sums, const Unit& unit, std::span<const double> slopes) {
  for (Index k = 0; k < std::ssize(slopes); ++k) sums.add_slope(power_range(unit, k), slopes[k]);
}

/// Adds the second derivatives by the powers up to `degree`, which `curvature(k, l)` gives for l <= k.
template <class Curvature>
void add_power_curvatures(UnitSums& sums, const Unit& unit, Index degree, Curvature curvature) {
  for (Index k = 0; k <= degree; ++k) {
    sums.add_curvature(power_range(unit, k), curvature(k, k));
    for (Index l = 0; l < k; ++l)
      sums.add_curvature(power_range(unit, k), power_range(unit, l), curvature(k, l));
  }
}

}  // namespace zub::events
