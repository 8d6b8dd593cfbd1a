// Multinomial logit: category c >= 1 has the utility V_c = x b_c + Σ_j (z_j(c) - z_j(0)) γ_j, category 0
// the utility 0, and P_c = e^V_c / Σ_d e^V_d.

#include <algorithm>
#include <cmath>

#include "models/response/model_kinds.h"
#include "numeric/linalg/vectors.h"

namespace zub::models {
namespace {

// The parameters lie in G - 1 blocks of K, one per category from 1 on, followed by the Z
// coefficients γ. With G = 3, K = 2 and Z = 1, b_1 takes places 0 and 1, b_2 places 2 and 3, and γ
// place 4.
class MultinomialLikelihood final : public ResponseLikelihood {
 public:
  using ResponseLikelihood::ResponseLikelihood;

  Status evaluate(std::span<const double> TPar, ModelSums& sums) override {
    const Index G = data_.G, K = data_.K, Z = data_.NPZ;
    const Index gamma = (G - 1) * K;  // the first coefficient of the z-variables
    const std::span<const double> coefficients_of_z = TPar.subspan(gamma, Z);
    Array<double> P(G), gradient(data_.NParm()), mean_d(Z), row(K);
    for (Index obs = 0; obs < data_.observations(); ++obs) {
      const std::span<const double> x = data_.x.row(obs, row);
      const std::span<const double> zd = data_.zd.row(obs);
      const auto d = [&](Index c, Index j) { return zd[(c - 1) * Z + j]; };

      // Probabilities scaled by the largest utility, so that no exponential overflows.
      P[0] = 0;
      for (Index c = 1; c < G; ++c) {
        P[c] = ddot(x, TPar.subspan((c - 1) * K, K)) + ddot(zd.subspan((c - 1) * Z, Z), coefficients_of_z);
      }
      // P[0] = 0 takes part, so each exponent is at most 0 and one is exactly 0, which keeps the
      // total at 1 or more. Utilities 0, 800, 799 become about 0, 1 and 0.37, and the
      // probabilities 0, 0.73 and 0.27.
      const double largest = *std::max_element(P.begin(), P.end());
      double total = 0;
      for (double& p : P) total += (p = std::exp(p - largest));
      for (double& p : P) p /= total;

      const Index k = data_.k[obs];
      const double w = data_.weight(obs);
      sums.FTmp += w * std::log(P[k]);
      if (!sums.LGrad) {
        ++sums.NOCUsed;
        continue;
      }

      // d̄_j = Σ_c d_j(c) P_c; the gradient of γ_j is d_j(k) - d̄_j.
      for (Index j = 0; j < Z; ++j) {
        mean_d[j] = 0;
        for (Index c = 1; c < G; ++c) mean_d[j] += d(c, j) * P[c];
      }
      for (Index c = 1; c < G; ++c) {
        const double residual = (c == k ? 1 : 0) - P[c];
        for (Index o = 0; o < K; ++o) gradient[(c - 1) * K + o] = residual * x[o];
      }
      // Category 0 has no columns in zd, so d must not be called with it; its differences are 0.
      for (Index j = 0; j < Z; ++j) gradient[gamma + j] = (k > 0 ? d(k, j) : 0) - mean_d[j];
      // The unit's gradient itself stays unweighted, because report_gradient passes w beside it.
      daxpy(w, gradient, sums.Grad);

      if (sums.LSec) {
        SplitPackedSymmetric& H = sums.hessian;
        for (Index c = 1; c < G; ++c) {
          H.add_outer_product(-w * P[c] * (1 - P[c]), x, (c - 1) * K);
          // With e < c the block lies below the diagonal, the triangle that the loops over j and l
          // fill too.
          for (Index e = 1; e < c; ++e) H.add_cross_product(w * P[c] * P[e], x, (c - 1) * K, x, (e - 1) * K);
        }
        for (Index j = 0; j < Z; ++j) {
          for (Index c = 1; c < G; ++c) {
            const double factor = -w * P[c] * (d(c, j) - mean_d[j]);
            for (Index o = 0; o < K; ++o) H(gamma + j, (c - 1) * K + o) += factor * x[o];
          }
          for (Index l = 0; l <= j; ++l) {
            double sum = 0;
            // This is the covariance of d_l and d_j under P: centring one factor is enough, as the
            // deviations d_j - d̄_j weighted by P sum to 0 over the categories.
            for (Index c = 1; c < G; ++c) sum += d(c, l) * P[c] * (d(c, j) - mean_d[j]);
            H(gamma + j, gamma + l) -= w * sum;
          }
        }
      }
      report_gradient(sums, data_.case_of(obs), w, gradient);
      ++sums.NOCUsed;
    }
    return Status::ok;
  }
};

}  // namespace

std::unique_ptr<ResponseLikelihood> multinomial_likelihood(const ResponseData& data) {
  return std::make_unique<MultinomialLikelihood>(data);
}

}  // namespace zub::models
