#pragma once

// Second-order dual numbers. A formula evaluated on them gives its value together with its exact first and
// second derivatives (forward-mode automatic differentiation).

#include <array>

#include "base/matrix.h"
#include "events/rate/strict_exp.h"
#include "numeric/guarded.h"

namespace zub::events {

/// A value with its derivatives by `N` variables.
template <int N>
struct Dual {
  double value = 0;
  std::array<double, N> slope{};
  std::array<double, packed_size(N)> curvature{};  ///< a packed symmetric matrix

  /// The variable number `i`, at `value`.
  static Dual variable(double value, int i) {
    Dual x{value};
    x.slope[i] = 1;
    return x;
  }

  // Each operation makes its result afresh rather than change a copy of an operand: copies of these
  // structures take a slow way through memory.
  friend Dual operator+(const Dual& x, const Dual& y) {
    Dual sum;
    sum.value = x.value + y.value;
    for (int i = 0; i < N; ++i) sum.slope[i] = x.slope[i] + y.slope[i];
    for (int k = 0; k < packed_size(N); ++k) sum.curvature[k] = x.curvature[k] + y.curvature[k];
    return sum;
  }

  friend Dual operator+(const Dual& x, double c) {
    Dual sum;
    sum.value = x.value + c;
    sum.slope = x.slope;
    sum.curvature = x.curvature;
    return sum;
  }

  friend Dual operator*(const Dual& x, double c) {
    Dual product;
    product.value = x.value * c;
    for (int i = 0; i < N; ++i) product.slope[i] = x.slope[i] * c;
    for (int k = 0; k < packed_size(N); ++k) product.curvature[k] = x.curvature[k] * c;
    return product;
  }

  friend Dual operator*(const Dual& x, const Dual& y) {
    Dual product{x.value * y.value};
    for (int i = 0, k = 0; i < N; ++i) {
      product.slope[i] = x.slope[i] * y.value + x.value * y.slope[i];
      for (int j = 0; j <= i; ++j, ++k) {
        product.curvature[k] = x.curvature[k] * y.value + x.slope[i] * y.slope[j] + x.slope[j] * y.slope[i] +
                               x.value * y.curvature[k];
      }
    }
    return product;
  }

  friend Dual operator+(double c, const Dual& x) { return x + c; }
  friend Dual operator*(double c, const Dual& x) { return x * c; }
  friend Dual operator/(const Dual& x, double c) { return x * (1 / c); }
  friend Dual operator-(const Dual& x) { return x * -1; }
  friend Dual operator-(const Dual& x, const Dual& y) { return x + -y; }
  friend Dual operator-(const Dual& x, double c) { return x + -c; }
  friend Dual operator-(double c, const Dual& x) { return -x + c; }
};

/// A function of one variable at some point.
struct Expansion {
  double value;
  double slope;
  double curvature;
};

/// The chain rule: f(x), given the expansion of f at the value of x.
template <int N>
Dual<N> chain(const Dual<N>& x, const Expansion& f) {
  Dual<N> result{f.value};
  for (int i = 0, k = 0; i < N; ++i) {
    result.slope[i] = f.slope * x.slope[i];
    for (int j = 0; j <= i; ++j, ++k) {
      result.curvature[k] = f.slope * x.curvature[k] + f.curvature * x.slope[i] * x.slope[j];
    }
  }
  return result;
}

template <int N>
double value_of(const Dual<N>& x) {
  return x.value;
}

// With these two, a function template serves plain numbers as well.
inline double chain(double, const Expansion& f) { return f.value; }
inline double value_of(double x) { return x; }

using zub::rlog;

template <int N>
Dual<N> strict_exp(const Dual<N>& x) {
  const double power = strict_exp(x.value);
  return chain(x, {power, power, power});
}

/// Below the smallest argument that `rlog` takes, its value is that of the bound, which has no derivatives.
template <int N>
Dual<N> rlog(const Dual<N>& x) {
  if (x.value < rlog_limit) return Dual<N>{rlog(x.value)};
  const double reciprocal = 1 / x.value;
  return chain(x, {rlog(x.value), reciprocal, -reciprocal * reciprocal});
}

}  // namespace zub::events
