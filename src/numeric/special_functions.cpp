#include "numeric/special_functions.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "numeric/guarded.h"
#include "numeric/polynomial.h"

namespace zub {
namespace {

constexpr double tolerance = 1e-14;  ///< relative change at which a series or a continued fraction ends
constexpr int max_terms = 10000;

bool positive_and_finite(double x) { return x > 0 && std::isfinite(x); }

/// A function of the shape parameter with its first two derivatives. Run on these, the expansions of the
/// incomplete gamma function differentiate themselves.
struct Jet {
  Jet(double value, double first = 0, double second = 0) : value(value), first(first), second(second) {}
  double value, first, second;
};

Jet operator+(const Jet& u, const Jet& v) {
  return {u.value + v.value, u.first + v.first, u.second + v.second};
}
Jet operator-(const Jet& u, const Jet& v) {
  return {u.value - v.value, u.first - v.first, u.second - v.second};
}
Jet operator*(const Jet& u, const Jet& v) {
  return {u.value * v.value, u.first * v.value + u.value * v.first,
          u.second * v.value + 2 * u.first * v.first + u.value * v.second};
}
Jet operator/(const Jet& u, const Jet& v) {
  const double value = u.value / v.value;
  const double first = (u.first - value * v.first) / v.value;
  return {value, first, (u.second - 2 * first * v.first - value * v.second) / v.value};
}

double magnitude(double x) { return std::abs(x); }
double magnitude(const Jet& u) { return std::abs(u.value) + std::abs(u.first) + std::abs(u.second); }

template <class Real>
struct Expansion {
  Real value;
  bool converged;
};

/// Evaluates b0 + a1/(b1 + a2/(b2 + ...)) from the front, by the modified method of Lentz.
template <class Real>
class ContinuedFraction {
 public:
  explicit ContinuedFraction(const Real& b0) : value_(nonzero(b0)), numerator_ratio_(value_) {}

  /// Appends a/(b + ...); true when that no longer changes the value.
  bool extend(const Real& a, const Real& b) {
    numerator_ratio_ = nonzero(b + a / numerator_ratio_);
    denominator_ratio_ = 1 / nonzero(b + a * denominator_ratio_);
    const Real factor = numerator_ratio_ * denominator_ratio_;
    value_ = value_ * factor;
    return magnitude(factor - 1) <= tolerance;
  }

  const Real& value() const { return value_; }

 private:
  static Real nonzero(const Real& x) {
    constexpr double tiny = 1e-100;
    return magnitude(x) < tiny ? Real(tiny) : x;
  }

  Real value_;
  Real numerator_ratio_;        ///< of the last two convergents
  Real denominator_ratio_ = 0;  ///< its reciprocal, for their denominators
};

/// Whether the series, which gives P, converges faster than the continued fraction, which gives Q.
bool use_gamma_series(double x, double a) { return x < a + 1; }

/// P(a, x) or Q(a, x), whichever `use_gamma_series` chooses, without the factor x^a e^-x / Gamma(a).
template <class Real>
Expansion<Real> gamma_expansion(double x, const Real& a, bool series, int terms) {
  if (series) {
    Real term = 1 / a;
    Real sum = term;
    for (int n = 1; n <= terms; ++n) {
      term = term * x / (a + n);
      sum = sum + term;
      if (magnitude(term) <= tolerance * magnitude(sum)) return {sum, true};
    }
    return {sum, false};
  }
  ContinuedFraction<Real> fraction(x + 1 - a);
  for (int n = 1; n <= terms; ++n) {
    if (fraction.extend(n * (a - n), x + 2 * n + 1 - a)) return {1 / fraction.value(), true};
  }
  return {1 / fraction.value(), false};
}

constexpr double log_sqrt_2pi = 0.9189385332046728;

/// From here on `stirling_remainder` is good to the last digit.
constexpr double large_argument = 100;

/// ln Gamma(x) - ((x - 1/2) ln x - x + ln sqrt(2 pi)) for large x.
double stirling_remainder(double x) { return horner(1 / (x * x), {1.0 / 1260, -1.0 / 360, 1.0 / 12}) / x; }

/// x^a e^-x / Gamma(a). For large a, the terms of its logarithm that would cancel are taken together.
double gamma_factor(double x, double a) {
  if (a < large_argument || x < a / 2) return std::exp(a * std::log(x) - x - std::lgamma(a));
  const double excess = (x - a) / a;
  return std::sqrt(a) * std::exp(a * (std::log1p(excess) - excess) - log_sqrt_2pi - stirling_remainder(a));
}

/// ln B(a, b), also when one argument is far larger than the other.
double log_beta(double a, double b) {
  const auto [small, large] = std::minmax(a, b);
  if (large < large_argument) return std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b);
  return std::lgamma(small) - (large - 0.5) * std::log1p(small / large) - small * (std::log(a + b) - 1) +
         stirling_remainder(large) - stirling_remainder(a + b);
}

/// ln(1 + t) - t, also for small t, where the two terms almost cancel.
double log1p_minus_identity(double t) {
  constexpr double series_limit = 0.25;
  if (std::abs(t) >= series_limit) return std::log1p(t) - t;
  double power = -t * t;  // (-1)^(k+1) t^k
  double sum = 0;
  for (int k = 2;; ++k) {
    const double term = power / k;
    sum += term;
    if (std::abs(term) <= EPSI * std::abs(sum) / 4) return sum;
    power *= -t;
  }
}

/// lambda = a y - b x for the point x with y = 1 - x. Near the mean the two products almost cancel, so they
/// are formed exactly. Of the two forms of the point the smaller is taken as given, and the larger as its
/// exact complement.
double distance_from_mean(Tails x, double a, double b) {
  if (x.lower <= x.upper) {
    const double y = 1 - x.lower;
    const double y_rest = (1 - y) - x.lower;  // y + y_rest is 1 - x exactly
    const double ay = a * y;
    return std::fma(-b, x.lower, ay) + std::fma(a, y, -ay) + a * y_rest;
  }
  const double lower = 1 - x.upper;
  const double lower_rest = (1 - lower) - x.upper;
  const double bx = b * lower;
  return std::fma(a, x.upper, -bx) - std::fma(b, lower, -bx) - b * lower_rest;
}

/// x^a y^b / B(a, b), with `lambda` from `distance_from_mean`.
double beta_factor(Tails x, double a, double b, double lambda) {
  if (std::min(a, b) >= large_argument) {
    // Stirling's series for the three gamma functions. With p = a / (a + b) and q = 1 - p the powers become
    // (x / p)^a (y / q)^b, where x / p = 1 - lambda / a and y / q = 1 + lambda / b: the first-order terms
    // of their logarithms cancel, and what remains is small near the mean.
    const double sum = a + b;
    const double exponent = a * log1p_minus_identity(-lambda / a) + b * log1p_minus_identity(lambda / b) -
                            stirling_remainder(a) - stirling_remainder(b) + stirling_remainder(sum);
    return std::sqrt(a * (b / sum)) * std::exp(exponent - log_sqrt_2pi);
  }
  const bool near_zero = x.lower < x.upper;
  const double log_lower = near_zero ? std::log(x.lower) : std::log1p(-x.upper);
  const double log_upper = near_zero ? std::log1p(-x.lower) : std::log(x.upper);
  return std::exp(a * log_lower + b * log_upper - log_beta(a, b));
}

/// I_x(a, b) by the even part of its continued fraction, which converges quickly for x below the mean
/// (below (a + 1) / (a + b + 2), where lambda > -1). Near the mean each partial denominator is a small
/// difference of terms near 1; written with lambda, it is a sum of terms that do not cancel.
double lower_beta_tail(Tails x, double a, double b, double lambda) {
  constexpr int max_steps = 1'000'000;  // near the mean at a = b = 1e9 it takes about 5500
  ContinuedFraction<double> fraction((lambda + 1) / (a + 1));
  bool converged = false;
  for (int step = 1; step < max_steps && !converged; ++step) {
    const double m = step;
    const double odd = (a + m - 1) * (a + b + m - 1) * x.lower / ((a + 2 * m - 2) * (a + 2 * m - 1));
    const double even = m * (b - m) * x.lower / ((a + 2 * m - 1) * (a + 2 * m));
    const double denominator =
        (((a + m) * (lambda + 1 + 2 * m + m * x.upper) + m * (m + 1)) / (a + 2 * m + 1) +
         m * (b - m) * x.lower / (a + 2 * m - 1)) /
        (a + 2 * m);
    converged = fraction.extend(odd * even, denominator);
  }
  if (!converged) count_problem(NumProblem::incomplete_beta_inaccurate);
  const double tail = beta_factor(x, a, b, lambda) / (a * fraction.value());
  return std::clamp(tail, 0.0, 1.0);
}

}  // namespace

// The next three raise x by a recurrence until their asymptotic series apply.

std::optional<double> loggam(double x) {
  if (!(x > 0)) return std::nullopt;
  double product = 1;
  for (; x < 7; ++x) product *= x;
  const double series =
      horner(1 / (x * x), {-0.000595238095238, 0.000793650793651, -0.002777777777778, 0.083333333333333});
  return (x - 0.5) * std::log(x) - x + 0.918938533204673 - std::log(product) + series / x;
}

std::optional<double> digam(double x) {
  constexpr double euler_constant = 0.5772156649;
  if (!(x > 0)) return std::nullopt;
  if (x <= 1e-5) return -euler_constant - 1 / x;
  double sum = 0;
  for (; x < 8.5; ++x) sum -= 1 / x;
  const double r = 1 / x;
  return sum + std::log(x) - r / 2 - r * r * horner(r * r, {0.003968253968, -0.008333333333, 0.08333333333});
}

std::optional<double> trigam(double x) {
  if (!(x > 0)) return std::nullopt;
  if (x <= 1e-4) return 1 / (x * x);
  double sum = 0;
  for (; x < 5; ++x) sum += 1 / (x * x);
  const double y = 1 / (x * x);
  return sum + y / 2 + horner(y, {-0.03333333333, 0.02380952381, -0.03333333333, 0.1666666667, 1}) / x;
}

std::optional<double> beta(double a, double b) {
  if (!positive_and_finite(a) || !positive_and_finite(b)) return std::nullopt;
  return rexp(log_beta(a, b));
}

double bincoeff(int n, int k) {
  if (k < 0 || k > n) return -1;
  double result = 1;
  for (int i = 0; i < std::min(k, n - k) && std::isfinite(result); ++i) {
    // Multiplying first keeps the steps whole; near the top of the range the product alone would overflow.
    const double product = result * (n - i);
    result = std::isfinite(product) ? product / (i + 1) : result / (i + 1) * (n - i);
  }
  return result;
}

std::optional<Tails> gamma_tails(double x, double a) {
  constexpr int terms = 1'000'000;  // near the mean it takes about 8 sqrt(a)
  if (!positive_and_finite(x) || !positive_and_finite(a)) return std::nullopt;
  const bool series = use_gamma_series(x, a);
  const auto [expansion, converged] = gamma_expansion(x, a, series, terms);
  if (!converged) count_problem(NumProblem::incomplete_gamma_inaccurate);
  const double tail = std::min(gamma_factor(x, a) * expansion, 1.0);
  return series ? Tails{tail, 1 - tail} : Tails{1 - tail, tail};
}

std::optional<double> icgam(double x, double a) {
  const auto tails = gamma_tails(x, a);
  return tails ? std::optional(tails->lower) : std::nullopt;
}

std::optional<GammaIntegral> icdgam(double x, double p) {
  if (!positive_and_finite(x) || !positive_and_finite(p)) return std::nullopt;
  const bool series = use_gamma_series(x, p);
  const auto [expansion, converged] = gamma_expansion(x, Jet(p, 1), series, max_terms);
  if (!converged) return std::nullopt;

  const double factor = gamma_factor(x, p);
  const double log_slope = std::log(x) - *digam(p);  // of the factor, by p
  const Jet tail = factor * Jet(1, log_slope, log_slope * log_slope - *trigam(p)) * expansion;
  const Jet integral = series ? tail : 1 - tail;
  const double density = factor / x;
  return GammaIntegral{.value = integral.value,
                       .dx = density,
                       .dxx = density * ((p - 1) / x - 1),
                       .dp = integral.first,
                       .dpp = integral.second,
                       .dxp = density * log_slope};
}

std::optional<Tails> beta_tails(Tails x, double a, double b) {
  return beta_tails(x, a, b, distance_from_mean(x, a, b));
}

std::optional<Tails> beta_tails(Tails x, double a, double b, double lambda) {
  if (!(x.lower >= 0 && x.upper >= 0) || !positive_and_finite(a) || !positive_and_finite(b))
    return std::nullopt;
  if (x.lower == 0 || x.upper == 0) return x;
  if (x.lower < (a + 1) / (a + b + 2)) {
    const double lower = lower_beta_tail(x, a, b, lambda);
    return Tails{lower, 1 - lower};
  }
  const double upper = lower_beta_tail({x.upper, x.lower}, b, a, -lambda);
  return Tails{1 - upper, upper};
}

std::optional<double> incbeta(double x, double a, double b) {
  const auto tails = beta_tails({x, 1 - x}, a, b);
  return tails ? std::optional(tails->lower) : std::nullopt;
}

}  // namespace zub
