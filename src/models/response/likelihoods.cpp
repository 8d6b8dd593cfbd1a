/*
 * Lays out the parameter vector of each quantal response model and turns its tail into the error
 * covariance of the two probits with correlated errors. The parameter count and the covariance
 * both start from `correlation_base`, so coefficients must come before correlations. The probits
 * rescale a covariance with `scaled_to_correlations` before integrating.
 */
#include "models/response/likelihoods.h"

#include <cmath>

namespace zub::models {

int QRTyp(QuantalModel model) {
  switch (model) {
    using enum QuantalModel;
    case binary_logit: return 41;
    case ordinal_logit: return 42;
    case multinomial_logit: return 43;
    case conditional_logit: return 44;
    case binary_probit: return 51;
    case ordinal_probit: return 52;
    case multivariate_probit: return 53;
    case simultaneous_probit: return 54;
  }
  return 0;
}

Index ResponseData::correlation_base() const {
  if (model == QuantalModel::simultaneous_probit) return NWave * K;
  // Category 0 is the reference and has no block, while the z-coefficients are shared by all
  // categories: G = 3, K = 2, NPZ = 1 puts the correlations at 5, and `NParm` gives 5 + 3 = 8.
  return (G - 1) * K + NPZ;
}

Index ResponseData::NParm() const {
  switch (model) {
    using enum QuantalModel;
    case binary_logit:
    case binary_probit:
    case conditional_logit: return K;
    case ordinal_logit:
    case ordinal_probit: return G - 1 + K;
    case multinomial_logit: return (G - 1) * K + NPZ;
    case multivariate_probit: return correlation_base() + G * (G - 1) / 2;
    case simultaneous_probit: return correlation_base() + NWave * (NWave - 1) / 2;
  }
  return 0;
}

Matrix error_covariance(const ResponseData& data, std::span<const double> par) {
  const Index D = data.model == QuantalModel::simultaneous_probit ? data.NWave : data.G;
  // The pair (i, j), j < i, has the parameter of its place in the strict lower triangle, row by row.
  const std::span<const double> lower = par.subspan(data.correlation_base(), D * (D - 1) / 2);
  // Needs j < i: (1, 0), (2, 0), (2, 1), (3, 0) take places 0, 1, 2, 3.
  const auto at = [&](Index i, Index j) { return lower[i * (i - 1) / 2 + j]; };

  Matrix S = Matrix::identity(D);
  if (data.integration.form == CorrelationForm::triangular) {
    Matrix L = Matrix::identity(D);
    for (Index i = 1; i < D; ++i) {
      for (Index j = 0; j < i; ++j) L(i, j) = at(i, j);
    }
    for (Index i = 0; i < D; ++i) {
      for (Index j = 0; j <= i; ++j) {
        double sum = 0;
        // Stops at j because L(j, m) is 0 beyond it. With D = 2 and the parameter 0.5, the second
        // variance is 1.25.
        for (Index m = 0; m <= j; ++m) sum += L(i, m) * L(j, m);
        S(i, j) = S(j, i) = sum;
      }
    }
  } else {
    for (Index i = 1; i < D; ++i) {
      for (Index j = 0; j < i; ++j) {
        const double theta = at(i, j);
        // The logistic form keeps r within -1 and 1 for any finite θ; θ = ln 3 gives 0.5.
        const double r =
            data.integration.form == CorrelationForm::logistic ? 2 / (1 + std::exp(-theta)) - 1 : theta;
        S(i, j) = S(j, i) = r;
      }
    }
  }
  return S;
}

std::optional<Matrix> scaled_to_correlations(const Matrix& covariance) {
  const Index D = covariance.rows();
  for (Index i = 0; i < D; ++i) {
    // Negated so that a NaN variance is refused too, before the square root and division below.
    if (!(covariance(i, i) > 0)) return std::nullopt;
  }
  Matrix R(D, D);
  for (Index i = 0; i < D; ++i) {
    for (Index j = 0; j < D; ++j) R(i, j) = covariance(i, j) / std::sqrt(covariance(i, i) * covariance(j, j));
  }
  return R;
}

void ResponseLikelihood::write_protocol_title(Writer& protocol) const {
  protocol.print("Quantal response model: %d\n\n", QRTyp(data_.model));
}

}  // namespace zub::models
