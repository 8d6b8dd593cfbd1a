#pragma once

// The special functions that rate laws are made of, in forms that neither overflow nor cancel. Each takes
// plain or dual numbers.

#include "events/rate/parametric/dual.h"

namespace zub::events {

namespace expansions {
Expansion log_one_plus(double x);
Expansion log_one_plus_exp(double x);
Expansion log_one_minus_exp(double x);
Expansion exponential_moment(int k, double x);
Expansion log_normal_tail(double z);
Expansion log_gamma_tail(double log_y, double shape, double log_gamma);
}  // namespace expansions

/// ln(1 + x), for x > -1.
template <class Real>
auto log_one_plus(const Real& x) {
  return chain(x, expansions::log_one_plus(value_of(x)));
}

/// ln(1 + e^x).
template <class Real>
auto log_one_plus_exp(const Real& x) {
  return chain(x, expansions::log_one_plus_exp(value_of(x)));
}

/// ln(1 - e^x), for x < 0. A difference that rounding has left at or below 0 counts as 1e-12, without
/// derivatives.
template <class Real>
auto log_one_minus_exp(const Real& x) {
  return chain(x, expansions::log_one_minus_exp(value_of(x)));
}

/// The integral of u^k e^(x u) over u from 0 to 1, for k = 0 or 1. For k = 0 that is (e^x - 1) / x.
template <class Real>
auto exponential_moment(int k, const Real& x) {
  return chain(x, expansions::exponential_moment(k, value_of(x)));
}

/// The logarithm of the standard normal density.
template <class Real>
auto log_normal_density(const Real& z) {
  constexpr double log_root_two_pi = 0.9189385332046728;
  return -0.5 * (z * z) - log_root_two_pi;
}

/// The logarithm of the probability that a standard normal variable exceeds `z`.
template <class Real>
auto log_normal_tail(const Real& z) {
  return chain(z, expansions::log_normal_tail(value_of(z)));
}

/// The logarithm of the probability that a gamma variable exceeds e^`log_y`; `log_gamma` is ln Gamma(shape).
template <class Real>
auto log_gamma_tail(const Real& log_y, double shape, double log_gamma) {
  return chain(log_y, expansions::log_gamma_tail(value_of(log_y), shape, log_gamma));
}

}  // namespace zub::events
