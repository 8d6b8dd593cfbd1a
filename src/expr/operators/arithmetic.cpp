// The infix operators of arithmetic, and the interval term.

#include "expr/operators/families.h"
#include "expr/operators/rules.h"

namespace zub {
namespace {

using namespace rules;

bool is_whole(double x) { return x == std::trunc(x); }

double sum(double a, double b) { return a + b; }
Partials sum_partials(const Point&) { return {.first = {1, 1}}; }
IntervalResult sum_range(Ranges x) { return x[0] + x[1]; }
IntervalResult sum_slope(Ranges, Ranges dx) { return dx[0] + dx[1]; }

double minus(double a, double b) { return a - b; }
Partials minus_partials(const Point&) { return {.first = {1, -1}}; }
IntervalResult minus_range(Ranges x) { return x[0] - x[1]; }
IntervalResult minus_slope(Ranges, Ranges dx) { return dx[0] - dx[1]; }

double product(double a, double b) { return a * b; }
Partials product_partials(const Point& at) { return {.first = {at.v, at.u}, .second = {0, 1, 0}}; }
IntervalResult product_range(Ranges x) { return ia_mul(x[0], x[1]); }
IntervalResult product_slope(Ranges x, Ranges dx) { return ia_mul(dx[0], x[1]) + ia_mul(x[0], dx[1]); }

EvalResult strict_quotient(double a, double b) {
  if (b == 0) return EvalError::division_by_zero;
  return a == 0 ? 0 : a / b;
}

/// 0/0 is 0.
EvalResult quotient(double a, double b) { return a == 0 ? 0 : strict_quotient(a, b); }

Partials quotient_partials(const Point& at) {
  if (at.v == 0) return {.second = {0, undefined, 0}};
  const double inverse = 1 / at.v;
  const double by_v = -at.value * inverse;
  return {.first = {inverse, by_v}, .second = {0, -inverse * inverse, -2 * by_v * inverse}};
}

IntervalResult quotient_range(Ranges x) {
  if (x[1].contains(0)) return EvalError::division_by_zero;
  return ia_mul(x[0], reciprocal(x[1]));
}

IntervalResult quotient_slope(Ranges x, Ranges dx) {
  if (x[1].contains(0)) return EvalError::division_by_zero;
  const Interval inverse = reciprocal(x[1]);
  return ia_mul(ia_mul(ia_mul(dx[0], x[1]) - ia_mul(x[0], dx[1]), inverse), inverse);
}

/// 0^0 is 1, and 0 to any other power 0.
double raised(double base, double exponent) {
  if (exponent == 2) return base * base;
  if (exponent == 1) return base;
  if (exponent == 0) return 1;
  return base == 0 ? 0 : std::pow(base, exponent);
}

EvalResult power(double base, double exponent) {
  if (base < 0 && !is_whole(exponent)) return EvalError::negative_base;
  return raised(base, exponent);
}

/// At a base of 0, the derivatives that are infinite count as 0. There 0^v is 0 for every v but 0, so it
/// has no slope by the exponent, and its slope by the base jumps where v is 1.
Partials power_partials(const Point& at) {
  const auto [u, v] = std::pair(at.u, at.v);
  const double lowered = raised(u, v - 1);
  Partials partials = {.first = {v * lowered}};
  if (at.order == DerivativeOrder::second) partials.second[0] = v * (v - 1) * raised(u, v - 2);
  if (!at.v_varies || u == 0) return partials;

  const double log_u = u > 0 ? std::log(u) : undefined;
  partials.first[1] = at.value * log_u;
  partials.second[1] = lowered * (v * log_u + 1);
  partials.second[2] = at.value * log_u * log_u;
  return partials;
}

/// The remainder, with the sign of the dividend.
EvalResult modulus(double a, double b) {
  if (!std::isfinite(a) || !is_whole(a) || !is_whole(b)) return EvalError::modulus_of_fractions;
  if (b == 0) return EvalError::division_by_zero;
  constexpr double exact_limit = 0x1p53;  // integer division is several times faster than fmod
  if (std::abs(a) < exact_limit && std::abs(b) < exact_limit) {
    return static_cast<double>(static_cast<std::int64_t>(a) % static_cast<std::int64_t>(b));
  }
  return std::fmod(a, b) + 0.0;  // never -0
}

/// Where no intervals are wanted, an interval term stands for its midpoint.
double midpoint(double a, double b) { return (a + b) / 2; }
Partials midpoint_partials(const Point&) { return {.first = {0.5, 0.5}}; }
IntervalResult hull(Ranges x) { return ia_iv(x[0], x[1]); }
IntervalResult midpoint_slope(Ranges, Ranges dx) { return ia_mul(dx[0] + dx[1], Interval::point(0.5)); }

// clang-format off
constexpr Operator rows[] = {
    {"+", 1, 2, each_case<sum>, {partials_of<2, sum_partials>}, {sum_range, sum_slope}},
    {"-", 2, 2, each_case<minus>, {partials_of<2, minus_partials>}, {minus_range, minus_slope}},
    {"*", 3, 2, each_case<product>, {partials_of<2, product_partials>}, {product_range, product_slope}},
    {.name = "/", .code = 5, .arity = 2, .value = each_case<quotient>,
     .derivative = {partials_of<2, quotient_partials>, EvalError::division_by_zero},
     .interval = {quotient_range, quotient_slope}, .column = each_case<strict_quotient>},
    {"^", 6, 2, each_case<power>, {partials_of<2, power_partials>, EvalError::negative_base}},
    {"%", 7, 2, each_case<modulus>},
    {"iv", 119, 2, each_case<midpoint>, {partials_of<2, midpoint_partials>}, {hull, midpoint_slope},
     no_column_form},
};
// clang-format on

}  // namespace

OperatorRows arithmetic_operators() { return rows; }

}  // namespace zub
