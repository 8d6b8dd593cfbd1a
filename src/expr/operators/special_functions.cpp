// The gamma function and its relatives, the likelihoods of counts, and integrals.

#include "numeric/special_functions.h"

#include "expr/operators/families.h"
#include "expr/operators/rules.h"
#include "numeric/count_likelihoods.h"

namespace zub {
namespace {

using namespace rules;

EvalResult log_gamma(double x) { return or_error(loggam(x), EvalError::gamma_range); }
EvalResult digamma(double x) { return or_error(digam(x), EvalError::gamma_range); }
EvalResult trigamma(double x) { return or_error(trigam(x), EvalError::gamma_range); }

// The second derivative is worked out only when asked for; otherwise its entry stays zero. Where a
// routine has no value, the partial is marked undefined instead of failing at once, because that
// matters only if the operand varies.
Partials log_gamma_partials(const Point& at) {
  Partials partials = {{digam(at.u).value_or(undefined)}};
  if (at.order == DerivativeOrder::second) partials.second[0] = trigam(at.u).value_or(undefined);
  return partials;
}

EvalResult incomplete_gamma(double x, double a) {
  // Arguments outside the domain get an error of their own, so that icg_failed is left for
  // failures of the computation itself.
  if (x <= 0 || a <= 0) return EvalError::icg_range;
  return or_error(icgam(x, a), EvalError::icg_failed);
}

/// The same by the routine that also has the derivatives.
EvalResult gamma_integral(double x, double a) {
  if (x <= 0 || a <= 0) return EvalError::icg_range;
  const auto p = icdgam(x, a);
  return p ? EvalResult(p->value) : EvalError::icg_failed;
}

// The routine's dp is the derivative by the second operand, a. The second derivatives follow the
// packed order uu, uv, vv. If icdgam has no result the partials are zero; gamma_integral reports
// icg_failed for the same arguments.
Partials icg_partials(const Point& at) {
  const auto p = icdgam(at.u, at.v);
  return p ? Partials{{p->dx, p->dp}, {p->dxx, p->dxp, p->dpp}} : Partials{};
}

EvalResult incomplete_beta(double x, double a, double b) {
  return or_error(incbeta(x, a, b), EvalError::icb_range);
}

// Both operands are turned into integers first, so the result moves in jumps. That is why the
// table gives this operator flat partials.
EvalResult binomial(double n, double k) {
  const double ways = bincoeff(truncated(n), truncated(k));
  // A negative number of ways is the routine's sign of failure.
  return ways >= 0 ? EvalResult(ways) : EvalError::bc_failed;
}

EvalResult poisson(double mean, double count) {
  const auto likelihood = l_poisson(mean, count);
  return likelihood ? EvalResult(likelihood->value) : EvalError::poisson_failed;
}

// The likelihood has no derivative by the count, so that entry is undefined, which becomes an
// error only if the count varies. The second derivatives that involve the count stay zero.
Partials poisson_partials(const Point& at) {
  const auto l = l_poisson(at.u, at.v);
  return l ? Partials{{l->dmu, undefined}, {l->dmu_dmu}} : Partials{};
}

EvalResult negbin(double shape, double mean, double count) {
  // The last argument is the order of derivatives wanted; the value alone needs none.
  const auto likelihood = l_negbin(shape, mean, count, 0);
  return likelihood ? EvalResult(likelihood->value) : EvalError::negbin_failed;
}

Partials negbin_partials(const Point& at) {
  // The order is passed on as a plain number, so the values of DerivativeOrder must agree with
  // what l_negbin expects.
  const auto l = l_negbin(at.u, at.v, at.w, static_cast<int>(at.order));
  return l ? Partials{{l->dk, l->dmu, undefined}, {l->dk_dk, l->dk_dmu, l->dmu_dmu}} : Partials{};
}

// The partials functions that can mark an entry undefined have an error code beside them in the
// table: lgam, poisson and negbin. The rules for icg and bc never do so and name none.
constexpr Operator rows[] = {
    {"lgam", 113, 1, each_case<log_gamma>, {partials_of<1, log_gamma_partials>, EvalError::gamma_range}},
    {"icg1", 114, 2, each_case<incomplete_gamma>},
    {"icb", 115, 3, each_case<incomplete_beta>},
    {"digam", 117, 1, each_case<digamma>},
    {"trigam", 118, 1, each_case<trigamma>},
    {"icg", 120, 2, each_case<gamma_integral>, {partials_of<2, icg_partials>}},
    {"bc", 121, 2, each_case<binomial>, {flat<2>}},
    {"poisson", 124, 2, each_case<poisson>, {partials_of<2, poisson_partials>, EvalError::poisson_failed}},
    {"negbin", 125, 3, each_case<negbin>, {partials_of<3, negbin_partials>, EvalError::negbin_failed}},

    // Integrals are the work of the machine, see machine/integral.cpp.
    {.name = "intn", .code = 186, .arity = 2, .syntax = Syntax::integral},
    {.name = "inth", .code = 189, .arity = 2, .syntax = Syntax::integral},
    {.name = "int", .code = 193, .arity = 3, .syntax = Syntax::integral},
    {.name = "t", .code = 1969, .syntax = Syntax::integration_variable},
};

}  // namespace

OperatorRows special_function_operators() { return rows; }

}  // namespace zub
