#include "numeric/distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/constants.h"
#include "numeric/guarded.h"
#include "numeric/polynomial.h"
#include "numeric/special_functions.h"

namespace zub {
namespace {

using std::numbers::pi;

constexpr double sqrt_2pi = 2.5066282746310007;
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

/// From here on the hazard comes from its continued fraction, well before the tail probability underflows.
constexpr double far_tail = 10;

/// The normal hazard x + 1/(x + 2/(x + 3/(x + ...))) (Laplace), for x in the far tail.
double far_hazard(double x) {
  constexpr int depth = 16;
  double hazard = x;
  for (int n = depth; n > 0; --n) hazard = x + n / hazard;
  return hazard;
}

/// The two approximations of Algorithm AS 66 to the normal probability above z >= 0.
double approximate_upper_tail(double z) {
  const double y = z * z / 2;
  if (z <= 1.28) {
    const double fraction =
        y + 5.75885480458 - 29.8213557808 / (y + 2.62433121679 + 48.6959930692 / (y + 5.92885724438));
    return 0.5 - z * (0.398942280444 - 0.399903438504 * y / fraction);
  }
  double fraction = z + 0.742380924027 + 30.789933034 / (z + 3.99019417011);
  fraction = z + 4.8385912808 - 15.1508972451 / fraction;
  fraction = z - 0.151679116635 + 5.29330324926 / fraction;
  fraction = z + 0.000398064794 + 1.98615381364 / fraction;
  fraction = z - 3.8052e-8 + 1.00000615302 / fraction;
  return 0.398942280385 * std::exp(-y) / fraction;
}

/// Both tails of the F distribution at x >= 0.
Tails f_tails(double x, double df1, double df2) {
  const double odds = df1 * x / df2;
  if (std::isinf(odds)) return {1, 0};
  // The point of the beta distribution, odds / (1 + odds), is rounded. Its lambda (see `beta_tails`),
  // formed from x itself, keeps its precision near the mean, where the tails turn on it.
  const double lambda = df1 / 2 * (1 - x) / (1 + odds);
  return beta_tails({odds / (1 + odds), 1 / (1 + odds)}, df1 / 2, df2 / 2, lambda)
      .value_or(Tails{not_a_number, not_a_number});
}

/// Owen's function T(h, a) for h >= 0 and 0 <= a <= 1, by his series in powers of a.
double owen_series(double h, double a) {
  constexpr double negligible = 1e-17;
  const double mean = h * h / 2;
  double poisson = std::exp(-mean);  // the probability of j events
  if (poisson < negligible) return 0;
  double beyond = 1 - poisson;  // of more than j
  double power = a;             // (-1)^j a^(2j + 1)
  double sum = 0;
  for (int j = 0; poisson >= negligible && std::abs(power) >= negligible; ++j) {
    sum += beyond * power / (2 * j + 1);
    poisson *= mean / (j + 1);
    beyond -= poisson;
    power *= -a * a;
  }
  return (std::atan(a) - sum) / (2 * pi);
}

/// Owen's function T(h, g/h), where h may be 0 if g is not.
double owen_t(double h, double g) {
  const double sign = (h < 0) == (g < 0) ? 1 : -1;
  h = std::abs(h);
  g = std::abs(g);
  if (g <= h) return sign * owen_series(h, g / h);
  const double above_h = cdnf1(-h);
  const double above_g = cdnf1(-g);
  return sign * ((above_h + above_g) / 2 - above_h * above_g - owen_series(g, h / g));
}

/// The bivariate normal distribution function after Owen (1956).
double bivariate_normal(double h, double k, double r) {
  if (r == 0) return cdnf1(h) * cdnf1(k);
  if (r == 1) return cdnf1(std::min(h, k));
  if (r == -1) return h + k > 0 ? cdnf1(h) - cdnf1(-k) : 0;
  if (h == 0 && k == 0) return 0.25 + std::asin(r) / (2 * pi);
  const double spread = std::sqrt((1 - r) * (1 + r));
  const auto [low, high] = std::minmax(h, k);
  const double margins = low < 0 && high >= 0 ? cdnf1(low) - cdnf1(-high) : cdnf1(h) + cdnf1(k);
  return margins / 2 - owen_t(h, (k - r * h) / spread) - owen_t(k, (h - r * k) / spread);
}

}  // namespace

double dnf(double x) { return rexp(-x * x / 2) / sqrt_2pi; }

double cdnf(double x) {
  constexpr double cutoff = 7.7;
  if (x > cutoff) return 1 - EPSI1;
  return x < 0 ? std::max(approximate_upper_tail(-x), EPSI1) : 1 - approximate_upper_tail(x);
}

double cdnf1(double x) { return std::erfc(-x / std::numbers::sqrt2) / 2; }

double log_cdnf1(double x) {
  if (x < -far_tail) return -x * x / 2 - std::log(sqrt_2pi * far_hazard(-x));
  return x > 0 ? std::log1p(-cdnf1(-x)) : std::log(cdnf1(x));
}

double cdnm(double x) {
  constexpr double cutoff = -22.9;
  if (x < cutoff) return 0;
  return x > far_tail ? far_hazard(x) : dnf(x) / cdnf1(-x);
}

double cdnif(double p) {
  if (!(p > 0 && p < 1)) return not_a_number;
  const double q = p - 0.5;
  if (std::abs(q) <= 0.42) {
    return q * horner(q * q, {-25.44106049637, 41.39119773534, -18.61500062529, 2.50662823884}) /
           horner(q * q, {3.13082909833, -21.06224101826, 23.08336743743, -8.4735109309, 1});
  }
  const double r = std::sqrt(-std::log(std::min(p, 1 - p)));
  const double x = horner(r, {2.32121276858, 4.85014127135, -2.29796479134, -2.78718931138}) /
                   horner(r, {1.63706781897, 3.54388924762, 1});
  return std::copysign(x, q);
}

double cdnif1(double p) {
  if (p > 0.5) return -cdnif1(1 - p);
  if (p == 0.5) return 0;

  // Newton's method on the logarithm of the distribution function, which is nearly straight in the tail.
  constexpr int max_steps = 8;
  const double log_p = std::log(p);
  double x = cdnif(p);
  for (int i = 0; i < max_steps; ++i) {
    const double step = (log_p - log_cdnf1(x)) / cdnm(-x);
    x += step;
    if (std::abs(step) < EPSI1) break;  // the error left is about its square
  }
  return x;
}

double cdchif(double x, std::int64_t df) {
  if (x < 0 || df < 1) return -1;
  if (x / 2 == 0) return 0;
  if (std::isinf(x)) return 1;
  return icgam(x / 2, static_cast<double>(df) / 2).value_or(not_a_number);
}

double cdff(double x, std::int64_t df1, std::int64_t df2) {
  if (df1 < 1 || df2 < 1) return not_a_number;
  return x <= 0 ? 0 : f_tails(x, static_cast<double>(df1), static_cast<double>(df2)).lower;
}

double cdtf(double t, std::int64_t df) { return student_distribution(std::abs(t), df); }

double student_distribution(double t, std::int64_t df) {
  if (df < 1) return not_a_number;
  const double tail = f_tails(t * t, 1, static_cast<double>(df)).upper / 2;
  return t < 0 ? tail : 1 - tail;
}

std::optional<double> bivn(double h, double k, double r) {
  if (!std::isfinite(h) || !std::isfinite(k) || !(std::abs(r) <= 1)) return std::nullopt;
  const double probability = bivariate_normal(h, k, r);
  if (probability <= 0) return EPSI;
  return probability >= 1 ? 1 - EPSI : probability;
}

}  // namespace zub
