// Elementary functions, rounding and clipping.

#include <numbers>

#include "expr/operators/families.h"
#include "expr/operators/rules.h"
#include "numeric/guarded.h"

namespace zub {
namespace {

using namespace rules;

// The column form of exp. Where the case-by-case `rexp` holds the argument at its bound, this one
// fails with `exp_range`.
EvalResult strict_exp(double x) {
  if (std::abs(x) > rexp_limit) return EvalError::exp_range;
  return std::exp(x);
}

/// Beyond the bounds that `rexp` holds its argument to, its value is that of the bound, which has no
/// derivatives.
Partials exp_partials(const Point& at) {
  // The empty result leaves the first and second derivatives at 0.
  if (std::abs(at.u) > rexp_limit) return {};
  return {{at.value}, {at.value}};
}
// exp never falls, so the ends of the argument give the ends of the result.
IntervalResult exp_range(Ranges x) { return Interval{rexp(x[0].lower), rexp(x[0].upper)}; }
IntervalResult exp_slope(Ranges x, Ranges dx) {
  Interval factor = exp_range(x).value;
  // The interval reaches into a flat part where the slope is 0, so the factor has to include 0.
  if (x[0].lower < -rexp_limit || x[0].upper > rexp_limit) factor.lower = 0;  // flat beyond the bounds
  return ia_mul(dx[0], factor);
}

EvalResult logarithm(double x) {
  if (x <= 0) return EvalError::log_range;
  return rlog(x);
}

/// Below the smallest argument that `rlog` takes, the value is that of the bound.
Partials log_partials(const Point& at) {
  // An argument of 0 is kept out of the flat part, so that it reaches the `undefined` slope below,
  // which the row reports as `division_by_zero`.
  if (at.u > 0 && at.u < rlog_limit) return {};
  const double inverse = at.u == 0 ? undefined : 1 / at.u;
  return {{inverse}, {-inverse * inverse}};
}

IntervalResult log_range(Ranges x) {
  // One end at or below 0 rejects the whole interval, even if the rest is positive.
  if (x[0].lower <= 0) return EvalError::log_range;
  return Interval{rlog(x[0].lower), rlog(x[0].upper)};
}

IntervalResult log_slope(Ranges x, Ranges dx) {
  if (x[0].contains(0)) return EvalError::division_by_zero;
  Interval factor = reciprocal(x[0]);
  // The steepest slope that counts is the one at the bound. With a lower end of half `rlog_limit`
  // the factor is [0, 1/rlog_limit], not up to 2/rlog_limit.
  if (x[0].lower < rlog_limit) factor = {0, 1 / std::max(x[0].lower, rlog_limit)};  // flat below the bound
  return ia_mul(dx[0], factor);
}

// Too large an argument is an error on either side, although the quotient itself would only
// approach 0 or 1.
EvalResult logistic(double x) {
  if (std::abs(x) > rexp_limit) return EvalError::exp_range;
  const double e = std::exp(x);
  return e / (e + 1);
}

Partials logistic_partials(const Point& at) {
  // At u = 40 the value rounds to 1 and 1 - value would be 0, while this quotient keeps about
  // 4.2e-18. For u <= 0 the value is at most 0.5 and the subtraction loses nothing.
  const double complement = at.u > 0 ? 1 / (std::exp(at.u) + 1) : 1 - at.value;  // without cancellation
  const double slope = at.value * complement;
  return {{slope}, {slope * (complement - at.value)}};
}

EvalResult square_root(double x) {
  if (x < 0) return EvalError::sqrt_range;
  return std::sqrt(x);
}

// Reuses the root already computed: u = 4 has value 2, slope 0.5 / 2 = 0.25 and second derivative
// -0.5 * 0.25 / 4 = -0.03125. At 0 the slope is `undefined`.
Partials sqrt_partials(const Point& at) {
  const double slope = at.u > 0 ? 0.5 / at.value : undefined;
  return {{slope}, {-0.5 * slope / at.u}};
}

double sine(double x) { return std::sin(x); }
// The second derivative of sine is minus sine, so the result is reused with its sign changed.
Partials sin_partials(const Point& at) { return {{std::cos(at.u)}, {-at.value}}; }
IntervalResult sin_range(Ranges x) { return ia_sin(x[0]); }
IntervalResult sin_slope(Ranges x, Ranges dx) { return ia_mul(dx[0], ia_cos(x[0])); }

double cosine(double x) { return std::cos(x); }
Partials cos_partials(const Point& at) { return {{-std::sin(at.u)}, {-at.value}}; }
IntervalResult cos_range(Ranges x) { return ia_cos(x[0]); }

double magnitude(double x) { return std::abs(x); }
// At 0, where no derivative exists, the slope is taken as 1. The second derivative stays 0.
Partials abs_partials(const Point& at) { return {{at.u < 0 ? -1.0 : 1.0}}; }

/// Halves go away from zero.
double rounded(double x) { return x >= 0 ? std::floor(x + 0.5) : -std::floor(-x + 0.5); }
// Not-a-number gives 0, because both comparisons are false.
double sign(double x) { return (x > 0) - (x < 0); }
double rounded_down(double x) { return std::floor(x); }
double rounded_up(double x) { return std::ceil(x); }

EvalResult clipped(double x, double low, double high) {
  // Has to come first, since `std::clamp` is undefined when the bounds are crossed.
  if (high < low) return EvalError::tr_range;
  return std::clamp(x, low, high);
}

// The operand that supplies the value gets slope 1: tr(5,0,3) returns its third operand, hence {0,
// 0, 1}. On a bound, x itself counts as the source.
Partials clip_partials(const Point& at) {
  if (at.u < at.v) return {{0, 1, 0}};
  if (at.u > at.w) return {{0, 0, 1}};
  return {{1, 0, 0}};
}

double smaller(double a, double b) { return std::min(a, b); }
double larger(double a, double b) { return std::max(a, b); }

/// min or max of any number of operands.
template <double (*better)(double, double)>
EvalError extreme(const OperatorCall& call) {
  // The result must already hold operand 0, as the loop starts at 1. A single operand is therefore
  // returned unchanged.
  const std::span<double> best = call.result();
  for (Index j = 1; j < call.item.operands; ++j) {
    std::ranges::transform(best, call.operand(j), best.begin(), better);
  }
  return EvalError::none;
}

template <double (*better)(double, double)>
IntervalResult extreme_range(Ranges x) {
  // Both functions are monotone in each operand, so the ends combine separately: min over [1,5]
  // and [2,3] is [1,3]. At least one operand is required.
  Interval best = x[0];
  for (const Interval next : x) best = {better(best.lower, next.lower), better(best.upper, next.upper)};
  return best;
}

// Its row has no partials, but code 1902 lies above `OPT2B`, so `is_differentiable` accepts it as
// a constant.
double pi() { return std::numbers::pi; }

// clang-format off
constexpr Operator rows[] = {
    {"exp", 100, 1, each_case<rexp>, {partials_of<1, exp_partials>}, {exp_range, exp_slope},
     each_case<strict_exp>},
    {"log", 101, 1, each_case<logarithm>, {partials_of<1, log_partials>, EvalError::division_by_zero},
     {log_range, log_slope}},
    {"rnd", 102, 1, each_case<rounded>, {flat<1>}},
    {"abs", 103, 1, each_case<magnitude>, {partials_of<1, abs_partials>}},
    {"sign", 104, 1, each_case<sign>, {flat<1>}},
    {"floor", 105, 1, each_case<rounded_down>, {flat<1>}},
    {"ceil", 106, 1, each_case<rounded_up>, {flat<1>}},
    {"tr", 107, 3, each_case<clipped>, {partials_of<3, clip_partials>}},
    {.name = "min", .code = 108, .value = extreme<smaller>, .interval = {extreme_range<smaller>},
     .syntax = Syntax::variadic},
    {.name = "max", .code = 109, .value = extreme<larger>, .interval = {extreme_range<larger>},
     .syntax = Syntax::variadic},
    {"sqrt", 110, 1, each_case<square_root>, {partials_of<1, sqrt_partials>, EvalError::division_by_zero}},
    {"sin", 111, 1, each_case<sine>, {partials_of<1, sin_partials>}, {sin_range, sin_slope}},
    {"cos", 112, 1, each_case<cosine>, {partials_of<1, cos_partials>}, {cos_range}},
    {"eexp", 116, 1, each_case<logistic>, {partials_of<1, logistic_partials>}},
    {"pi", 1902, 0, each_case<pi>},
};
// clang-format on

}  // namespace

// The span views a static array, so it stays valid after the return.
OperatorRows elementary_operators() { return rows; }

}  // namespace zub
