// Distribution functions.

#include "numeric/distributions.h"

#include "expr/operators/families.h"
#include "expr/operators/operands.h"
#include "expr/operators/rules.h"
#include "numeric/guarded.h"
#include "numeric/multivariate_normal.h"

namespace zub {
namespace {

using namespace rules;

/// Far in the tails, the density is that of the bound on the exponent of `rexp`.
Partials density_partials(const Point& at) {
  // Zero derivatives fit a density that no longer changes with `u` beyond this limit.
  if (at.u * at.u / 2 > rexp_limit) return {};
  return {{-at.u * at.value}, {(at.u * at.u - 1) * at.value}};
}

/// Where the distribution function is held at its floor or its ceiling, it has no derivatives.
Partials normal_partials(const Point& at) {
  if (at.value == EPSI1 || at.value == 1 - EPSI1) return {};
  // The slope of the distribution function is the density, whose own slope is -u times itself.
  const double density = dnf(at.u);
  return {{density}, {-at.u * density}};
}

EvalResult normal_quantile(double p) {
  // The quantiles of 0 and 1 would be infinite, so both ends are refused.
  if (p <= 0 || p >= 1) return EvalError::ndi_range;
  return cdnif1(p);
}

Partials quantile_partials(const Point& at) {
  if (at.u <= 0 || at.u >= 1) return {};
  // The slope of an inverse function is 1 over the slope of the original, taken at the result: for
  // p = 0.5 the quantile is 0, the density there about 0.399 and the slope about 2.507.
  return {{1 / dnf(at.value)}, {undefined}};
}

EvalResult student(double x, double df) {
  // Degrees of freedom are cut to whole numbers before the test, so 2.7 counts as 2 and 0.9 is
  // refused.
  if (truncated(df) < 1) return EvalError::td_range;
  return student_distribution(x, truncated(df));
}

EvalResult chi_square(double x, double df) {
  if (x < 0 || truncated(df) < 1) return EvalError::chd_range;
  return cdchif(x, truncated(df));
}

EvalResult fisher(double x, double df1, double df2) {
  if (x < 0 || truncated(df1) < 1 || truncated(df2) < 1) return EvalError::fd_range;
  return cdff(x, truncated(df1), truncated(df2));
}

EvalResult bivariate_normal(double x, double y, double r) {
  return or_error(bivn(x, y, r), EvalError::bivn_failed);
}

Partials bivn_partials(const Point& at) {
  const auto [x, y, r] = std::array{at.u, at.v, at.w};
  // Must come before the root below, which would be 0 or not-a-number and is used as a divisor.
  if (std::abs(r) >= 1) return {{undefined, undefined, undefined}};
  // Held at its floor or its ceiling.
  if (at.value == EPSI || at.value == 1 - EPSI) return {};
  const double s = std::sqrt(1 - r * r);
  const double x_given_y = (x - r * y) / s;  // standardised
  const double y_given_x = (y - r * x) / s;
  // The density of x times the probability that the other variable stays below y given x; `by_y`
  // mirrors it.
  const double by_x = dnf(x) * cdnf1(y_given_x);
  const double by_y = dnf(y) * cdnf1(x_given_y);
  // The joint density, which is also the derivative by r. The second derivatives follow in the
  // order xx, xy, yy, xr, yr, rr.
  const double density = dnf(x) * dnf(y_given_x) / s;
  return {.first = {by_x, by_y, density},
          .second = {-x * by_x - r * density, density, -y * by_y - r * density, -density * x_given_y / s,
                     -density * y_given_x / s, density * (r + x_given_y * y_given_x) / (s * s)}};
}

/// mvn(M,k,eps,x1,...,xd).
EvalError multivariate_normal(const OperatorCall& call) {
  // M, k and eps take operands 0 to 2, so the limits begin at 3. A 2 by 2 matrix therefore needs
  // exactly 5 operands.
  constexpr Index first_limit = 3;
  const Matrix* correlations = find_matrix(object_of(call.item).index);
  if (!correlations) return EvalError::undefined_reference;
  const Index order = correlations->rows();
  if (correlations->cols() != order) return EvalError::mvn_not_square;
  if (order > max_normal_dimension) return EvalError::mvn_too_large;
  if (call.item.operands - first_limit != order) return EvalError::mvn_argument_count;

  // One buffer serves all lanes, since each lane overwrites every limit. The checks above concern
  // the matrix and the operand count, so they run once per batch.
  std::vector<double> limits(order);
  return fill_result(call, [&](Index lane) -> EvalResult {
    for (Index j = 0; j < order; ++j) limits[j] = call.operand(first_limit + j)[lane];
    // k and eps are read per lane, so they may vary between cases, while the matrix is the same
    // for the whole batch.
    const NormalProbability result =
        dmv(truncated(call.operand(1)[lane]), limits, *correlations, call.operand(2)[lane]);
    if (result.outcome == NormalProbability::Outcome::ok) return result.prob;
    return result.outcome == NormalProbability::Outcome::inaccurate ? EvalError::mvn_inaccurate
                                                                    : EvalError::mvn_improper;
  });
}

// clang-format off
constexpr Operator rows[] = {
    {"bivn", 122, 3, each_case<bivariate_normal>, {partials_of<3, bivn_partials>, EvalError::bivn_failed}},
    {.name = "mvn", .code = 123, .value = multivariate_normal, .column = no_column_form,
     .syntax = Syntax::matrix_first},
    {"ndf", 300, 1, each_case<dnf>, {partials_of<1, density_partials>}},
    {"nd", 301, 1, each_case<cdnf>, {partials_of<1, normal_partials>}},
    {"ndi", 302, 1, each_case<normal_quantile>,
     {partials_of<1, quantile_partials>, EvalError::first_derivative_only}},
    {"mr", 303, 1, each_case<cdnm>},
    {"td", 304, 2, each_case<student>},
    {"chd", 305, 2, each_case<chi_square>},
    {"fd", 306, 3, each_case<fisher>},
};
// clang-format on

}  // namespace

OperatorRows distribution_operators() { return rows; }

}  // namespace zub
