// The probit models with correlated errors, whose probabilities are multivariate normal integrals: the
// multivariate probit over the categories of one observation, and the simultaneous binary probit over the
// waves of a case. Their likelihoods give values only.

#include <cmath>

#include "models/response/model_kinds.h"
#include "numeric/linalg/vectors.h"
#include "numeric/multivariate_normal.h"
#include "numeric/problem_counters.h"

namespace zub::models {
namespace {

/// The limit of a missing wave, whose probability is then practically 1.
constexpr double missing_wave_limit = 12;

/// The utility of category c of observation `obs`, whose regressors are `x`; category 0 has 0.
double utility(const ResponseData& data, Index obs, std::span<const double> x, Index c,
               std::span<const double> par) {
  if (c == 0) return 0;
  const Index K = data.K, Z = data.NPZ;
  return ddot(x, par.subspan((c - 1) * K, K)) +
         ddot(data.zd.row(obs).subspan((c - 1) * Z, Z), par.subspan((data.G - 1) * K, Z));
}

/// The probability of the integral, or nothing when it failed; an inaccurate one is counted.
std::optional<double> integral(const ResponseData& data, std::span<const double> limits, const Matrix& R,
                               bool* missed_accuracy) {
  const NormalProbability result = dmv(data.integration.nhp, limits, R, data.integration.eps);
  using enum NormalProbability::Outcome;
  if (result.outcome == too_many_dimensions || result.outcome == improper_matrix) return std::nullopt;
  if (result.outcome == inaccurate) {
    count_problem(NumProblem::integration_inaccurate);
    if (missed_accuracy) *missed_accuracy = true;
  }
  return result.prob;
}

class CorrelatedProbitLikelihood final : public ResponseLikelihood {
 public:
  using ResponseLikelihood::ResponseLikelihood;

  OnOverflow on_overflow() const override { return OnOverflow::go_on; }

  Status evaluate(std::span<const double> TPar, ModelSums& sums) override {
    const bool per_case = data_.model == QuantalModel::simultaneous_probit;
    const Index units = per_case ? data_.cases() : data_.observations();
    for (Index unit = 0; unit < units; ++unit) {
      const std::optional<double> P =
          per_case ? case_probability(unit, TPar) : multivariate_probit_probability(data_, unit, -1, TPar);
      if (!P) {
        // Only the start has to be valid: a trial point of the search gets the lowest of all values, so
        // that the search steps back.
        count_problem(NumProblem::bad_covariance_matrix);
        if (!seen_valid_point_) return Status::failed;
        sums.FTmp = OFMin;
        return Status::ok;
      }
      const Index obs = per_case ? data_.case_begin[unit] : unit;
      sums.FTmp += data_.weight(obs) * std::log(std::max(*P, 1e-300));
      ++sums.NOCUsed;
    }
    seen_valid_point_ = true;
    return Status::ok;
  }

 private:
  bool seen_valid_point_ = false;

  /// The simultaneous probit: P(s_t (x_t b_t + ε_t) > 0 for all waves t), s_t the sign of the response.
  std::optional<double> case_probability(Index c, std::span<const double> TPar) {
    const Index W = data_.NWave, K = data_.K;
    const Index first = data_.case_begin[c];
    Array<double> limits(W), signs(W, 1.0), row(K);
    for (Index t = 0; t < W; ++t) {
      const Index obs = first + t;
      if (data_.k[obs] < 0) {
        limits[t] = missing_wave_limit;
        continue;
      }
      limits[t] = ddot(data_.x.row(obs, row), TPar.subspan(t * K, K));
      if (data_.k[obs] == 0) {
        limits[t] = -limits[t];
        signs[t] = -1;
      }
    }
    Matrix S = error_covariance(data_, TPar);
    for (Index t = 0; t < W; ++t) {
      for (Index u = 0; u < W; ++u) S(t, u) *= signs[t] * signs[u];
    }
    const std::optional<Matrix> R = scaled_to_correlations(S);
    if (!R) return std::nullopt;
    return integral(data_, limits, *R, nullptr);
  }
};

}  // namespace

std::optional<double> multivariate_probit_probability(const ResponseData& data, Index obs, Index index,
                                                      std::span<const double> par, bool* inaccurate) {
  const Index G = data.G;
  const Index i = index < 0 ? data.k[obs] : index;
  const Matrix Sigma = error_covariance(data, par);
  Array<double> row(data.K);
  const std::span<const double> x = data.x.row(obs, row);
  const double V_i = utility(data, obs, x, i, par);

  // Category i is chosen when ε_h - ε_i < V_i - V_h for every other h; those differences have the
  // covariance S.
  Array<Index> others;
  for (Index h = 0; h < G; ++h) {
    if (h != i) others.push_back(h);
  }
  const Index m = std::ssize(others);
  Matrix S(m, m);
  for (Index a = 0; a < m; ++a) {
    for (Index b = 0; b < m; ++b) {
      const Index h = others[a], g = others[b];
      S(a, b) = Sigma(h, g) - Sigma(h, i) - Sigma(i, g) + Sigma(i, i);
    }
  }
  const std::optional<Matrix> R = scaled_to_correlations(S);
  if (!R) return std::nullopt;
  Array<double> limits(m);
  for (Index a = 0; a < m; ++a)
    limits[a] = (V_i - utility(data, obs, x, others[a], par)) / std::sqrt(S(a, a));
  return integral(data, limits, *R, inaccurate);
}

std::unique_ptr<ResponseLikelihood> correlated_probit_likelihood(const ResponseData& data) {
  return std::make_unique<CorrelatedProbitLikelihood>(data);
}

}  // namespace zub::models
