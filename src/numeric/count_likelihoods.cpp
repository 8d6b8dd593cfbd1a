#include "numeric/count_likelihoods.h"

#include "numeric/guarded.h"
#include "numeric/special_functions.h"

namespace zub {

std::optional<PoissonLikelihood> l_poisson(double mu, double y) {
  if (!(mu > 0 && y >= 0)) return std::nullopt;
  return PoissonLikelihood{
      .value = y * rlog(mu) - *loggam(y + 1) - mu, .dmu = y / mu - 1, .dmu_dmu = -y / (mu * mu)};
}

std::optional<NegbinLikelihood> l_negbin(double k, double mu, double y, int order) {
  if (!(k > 0 && mu > 0 && y >= 0)) return std::nullopt;
  const double sum = k + mu;
  const double log_share = rlog(k / sum);

  NegbinLikelihood result;
  result.value = *loggam(k + y) - *loggam(y + 1) - *loggam(k) + y * rlog(mu / sum) + k * log_share;
  if (order >= 1) {
    result.dk = *digam(k + y) - *digam(k) + (mu - y) / sum + log_share;
    result.dmu = k * (y / mu - 1) / sum;
  }
  if (order >= 2) {
    result.dk_dk = *trigam(k + y) - *trigam(k) + (mu / k - (mu - y) / sum) / sum;
    result.dk_dmu = (y - mu) / (sum * sum);
    result.dmu_dmu = k * ((1 - y / mu) / sum - y / (mu * mu)) / sum;
  }
  return result;
}

}  // namespace zub
