#include "estimate/covariance.h"

#include <cmath>

#include "numeric/linalg/cholesky.h"
#include "numeric/linalg/products.h"
#include "numeric/linalg/vectors.h"
#include "store/cases.h"

namespace zub {
namespace {

/// The inverse of `matrix` times `factor`; nothing unless that product is safely positive definite.
std::optional<Matrix> syminv1(const SplitPackedSymmetric& matrix, double factor = 1) {
  Matrix inverse = matrix.full();
  dscal(factor, inverse.values());
  if (syminv(inverse) < inverse.rows() || !all_finite(inverse.values())) return std::nullopt;
  return inverse;
}

/// Half of g'H^-1 g, for the gradient g and H = `sign` times `hessian`; nothing unless H is positive
/// definite. H is scaled to unit diagonal first: where parameters differ much in size, its elements differ by
/// many orders of magnitude, and a regular H may look singular to working precision.
std::optional<double> half_newton_product(const SplitPackedSymmetric& hessian, double sign,
                                          std::span<const double> gradient) {
  const Index n = hessian.order();
  Array<double> root(n);  // the square roots of the diagonal of H
  for (Index i = 0; i < n; ++i) {
    const double diagonal = sign * hessian.Diag[i];
    if (!(diagonal > 0)) return std::nullopt;
    root[i] = std::sqrt(diagonal);
  }
  PackedSymmetric scaled(packed_size(n));
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j <= i; ++j) scaled[packed_index(i, j)] = sign * hessian(i, j) / (root[i] * root[j]);
  }
  if (decomp(n, scaled) != 0) return std::nullopt;

  Array<double> scaled_gradient(n);
  for (Index i = 0; i < n; ++i) scaled_gradient[i] = gradient[i] / root[i];
  Array<double> step = scaled_gradient;
  cholesky_solve(scaled, step);
  return ddot(scaled_gradient, step) / 2;
}

/// The sign that makes the Hessian of the model positive definite at its optimum.
double hessian_sign(EstimationKind kind) { return kind == EstimationKind::maximum_likelihood ? -1 : 1; }

/// The covariance matrix from `sign` times `hessian` and, for a log likelihood, the Newton rise from the
/// same.
FreeCovariance from_hessian(const EstimationOptions& options, const SplitPackedSymmetric& hessian,
                            double sign, std::span<const double> gradient, double CValG) {
  FreeCovariance covariance{syminv1(hessian, sign), CValG};
  if (!covariance.matrix) {
    SplitPackedSymmetric signed_hessian = hessian;
    signed_hessian.scale(sign);
    covariance.indefinite = indefiniteness(signed_hessian);
  } else if (options.kind == EstimationKind::maximum_likelihood) {
    covariance.newton_rise = half_newton_product(hessian, sign, gradient);
  }
  return covariance;
}

std::optional<FreeCovariance> unscaled_covariance(ModelObjective& objective, const EstimationOptions& options,
                                                  const Minimum& minimum) {
  const double sign = hessian_sign(options.kind);
  if (options.CCTyp == CovarianceType::hessian && minimum.numerical_derivatives) {
    const Evaluation& scaled = *minimum.numerical_derivatives;
    Array<double> gradient = scaled.gradient;
    dscal(1 / options.DScal, gradient);
    return from_hessian(options, scaled.hessian, sign / options.DScal, gradient,
                        dnrm2(scaled.gradient) / std::abs(options.DScal));
  }

  std::optional<Evaluation> outer;
  if (options.CCTyp != CovarianceType::hessian) {
    outer = objective.outer_products(minimum.Par);
    if (!outer) return std::nullopt;
  }
  if (options.CCTyp == CovarianceType::outer_product) {
    return from_hessian(options, outer->hessian, 1, outer->gradient, dnrm2(outer->gradient));
  }

  const auto exact = objective.fn(minimum.Par, EvaluationLevel::hessian);
  if (!exact) return std::nullopt;
  FreeCovariance covariance =
      from_hessian(options, exact->hessian, sign, exact->gradient, dnrm2(exact->gradient));
  if (covariance.matrix && outer) {
    covariance.matrix =
        matrix_product(*covariance.matrix, matrix_product(outer->hessian.full(), *covariance.matrix));
  }
  return covariance;
}

/// A sum of squares is 2 s^2 times a negative normal log likelihood, with s^2 the residual variance. So its
/// Hessian carries that factor once, its outer products twice, and the sandwich not at all.
double regression_factor(CovarianceType type, double sum_of_squares, Index degrees_of_freedom) {
  if (degrees_of_freedom < 1 || type == CovarianceType::sandwich) return 1;
  const double factor = 2 * sum_of_squares / degrees_of_freedom;
  return type == CovarianceType::hessian ? factor : factor * factor;
}

}  // namespace

std::optional<FreeCovariance> estimate_covariance(ModelObjective& objective, const EstimationOptions& options,
                                                  const Minimum& minimum) {
  auto covariance = unscaled_covariance(objective, options, minimum);
  if (covariance && covariance->matrix && options.kind == EstimationKind::regression) {
    const Index degrees_of_freedom = data_matrix.NOC - std::ssize(minimum.Par);
    dscal(regression_factor(options.CCTyp, minimum.FMin / options.DScal, degrees_of_freedom),
          covariance->matrix->values());
  }
  return covariance;
}

}  // namespace zub
