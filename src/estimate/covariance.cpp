#include "estimate/covariance.h"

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

/// The sign that makes the Hessian of the model positive definite at its optimum.
double hessian_sign(EstimationKind kind) { return kind == EstimationKind::maximum_likelihood ? -1 : 1; }

std::optional<FreeCovariance> unscaled_covariance(ModelObjective& objective, const EstimationOptions& options,
                                                  const Minimum& minimum) {
  const double sign = hessian_sign(options.kind);
  if (options.CCTyp == CovarianceType::hessian && minimum.numerical_derivatives) {
    const Evaluation& scaled = *minimum.numerical_derivatives;
    return FreeCovariance{syminv1(scaled.hessian, sign / options.DScal),
                          dnrm2(scaled.gradient) / std::abs(options.DScal)};
  }

  std::optional<Evaluation> outer;
  if (options.CCTyp != CovarianceType::hessian) {
    outer = objective.outer_products(minimum.Par);
    if (!outer) return std::nullopt;
  }
  if (options.CCTyp == CovarianceType::outer_product) {
    return FreeCovariance{syminv1(outer->hessian), dnrm2(outer->gradient)};
  }

  const auto exact = objective.fn(minimum.Par, EvaluationLevel::hessian);
  if (!exact) return std::nullopt;
  std::optional<Matrix> matrix = syminv1(exact->hessian, sign);
  if (matrix && outer) matrix = matrix_product(*matrix, matrix_product(outer->hessian.full(), *matrix));
  return FreeCovariance{std::move(matrix), dnrm2(exact->gradient)};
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
