#pragma once

// Interval arithmetic after Moore. The ends are not rounded outward.

namespace zub {

struct Interval {
  double lower = 0;
  double upper = 0;

  static constexpr Interval point(double x) { return {x, x}; }

  constexpr bool contains(double x) const { return lower <= x && x <= upper; }
  constexpr bool operator==(const Interval&) const = default;
};

constexpr Interval operator-(Interval x) { return {-x.upper, -x.lower}; }
constexpr Interval operator+(Interval a, Interval b) { return {a.lower + b.lower, a.upper + b.upper}; }
constexpr Interval operator-(Interval a, Interval b) { return {a.lower - b.upper, a.upper - b.lower}; }

/// The product.
Interval ia_mul(Interval a, Interval b);

/// The range of 1/x over an interval that does not contain 0.
constexpr Interval reciprocal(Interval x) { return {1 / x.upper, 1 / x.lower}; }

/// The smallest interval that contains both.
Interval ia_iv(Interval a, Interval b);

/// The ranges of the sine and the cosine.
Interval ia_sin(Interval x);
Interval ia_cos(Interval x);

}  // namespace zub
