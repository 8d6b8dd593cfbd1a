#include "events/rate/parametric/law_functions.h"

#include <cmath>
#include <limits>

#include "base/constants.h"
#include "numeric/distributions.h"
#include "numeric/special_functions.h"

namespace zub::events::expansions {

Expansion log_one_plus(double x) {
  const double reciprocal = 1 / (1 + x);
  return {std::log1p(x), reciprocal, -reciprocal * reciprocal};
}

Expansion log_one_plus_exp(double x) {
  const double small = std::exp(-std::abs(x));
  const double share = 1 / (1 + small);
  return {std::max(x, 0.0) + std::log1p(small), x > 0 ? share : small * share, small * share * share};
}

Expansion log_one_minus_exp(double x) {
  constexpr double smallest_difference = 1e-12;
  if (x >= 0) return {std::log(smallest_difference), 0, 0};  // the same for every x
  const double difference = -std::expm1(x);
  const double power = std::exp(x);
  const double odds = power / difference;
  return {power < 0.5 ? std::log1p(-power) : rlog(difference), -odds, -odds / difference};
}

// The derivative of the moment M(k) is M(k + 1), and partial integration gives x M(k) = e^x - k M(k - 1).
// That recurrence is stable upwards for large x and downwards for small x.
Expansion exponential_moment(int k, double x) {
  constexpr int highest = 3;
  std::array<double, highest + 1> moment{};
  const double power = x > 0 ? strict_exp(x) : std::exp(x);
  if (std::abs(x) > 1) {
    moment[0] = (power - 1) / x;
    for (int m = 1; m <= highest; ++m) moment[m] = (power - m * moment[m - 1]) / x;
  } else {
    double term = power / (highest + 1);
    for (int m = highest + 2; std::abs(term) > EPSI * moment[highest]; ++m) {
      moment[highest] += term;
      term *= -x / m;
    }
    for (int m = highest; m > 0; --m) moment[m - 1] = (power - x * moment[m]) / m;
  }
  return {moment[k], moment[k + 1], moment[k + 2]};
}

Expansion log_normal_tail(double z) {
  const double hazard = cdnm(z);
  return {log_cdnf1(-z), -hazard, -hazard * (hazard - z)};
}

Expansion log_gamma_tail(double log_y, double shape, double log_gamma) {
  const double y = strict_exp(log_y);
  const std::optional<Tails> tails = gamma_tails(y, shape);
  if (!tails) return {std::numeric_limits<double>::quiet_NaN(), 0, 0};

  const double log_density = shape * log_y - y - log_gamma;  // of the logarithm of the variable
  if (tails->upper < DBLMIN) {  // underflow: the first convergent of the continued fraction serves
    const double hazard = y + 1 - shape;
    return {log_density - rlog(hazard), -hazard, -y};
  }
  const double log_tail = tails->lower < 0.5 ? std::log1p(-tails->lower) : std::log(tails->upper);
  const double hazard = std::exp(log_density - log_tail);
  return {log_tail, -hazard, -hazard * (hazard + shape - y)};
}

}  // namespace zub::events::expansions
