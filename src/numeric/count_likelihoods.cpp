#include "numeric/count_likelihoods.h"

#include "numeric/guarded.h"
#include "numeric/special_functions.h"

namespace zub {
namespace {

/// The derivatives of k ln(k/s) + y ln(mu/s), s = k + mu, term by term: a logarithm that `rlog` holds at its
/// bound is a constant there. `share_held` for the first, `mean_held` for the second.
void add_held_terms(NegbinLikelihood& result, double k, double mu, double y, int order, bool share_held,
                    bool mean_held, double log_share) {
  const double sum = k + mu;
  const auto unless = [](bool held, double derivative) { return held ? 0 : derivative; };
  if (order >= 1) {
    result.dk =
        *digam(k + y) - *digam(k) + log_share + unless(share_held, mu / sum) + unless(mean_held, -y / sum);
    result.dmu = unless(share_held, -k / sum) + unless(mean_held, y * k / (mu * sum));
  }
  if (order >= 2) {
    const double square = sum * sum;
    result.dk_dk = *trigam(k + y) - *trigam(k) + unless(share_held, mu / (k * sum) - mu / square) +
                   unless(mean_held, y / square);
    result.dk_dmu = unless(share_held, -mu / square) + unless(mean_held, y / square);
    result.dmu_dmu = unless(share_held, k / square) + unless(mean_held, y / square - y / (mu * mu));
  }
}

}  // namespace

std::optional<PoissonLikelihood> l_poisson(double mu, double y) {
  if (!(mu > 0 && y >= 0)) return std::nullopt;
  const double value = y * rlog(mu) - *loggam(y + 1) - mu;
  // Below the smallest mean that `rlog` takes, y ln mu is that of the bound, which has no derivatives.
  if (mu < rlog_limit) return PoissonLikelihood{.value = value, .dmu = -1, .dmu_dmu = 0};
  return PoissonLikelihood{.value = value, .dmu = y / mu - 1, .dmu_dmu = -y / (mu * mu)};
}

std::optional<NegbinLikelihood> l_negbin(double k, double mu, double y, int order) {
  if (!(k > 0 && mu > 0 && y >= 0)) return std::nullopt;
  const double sum = k + mu;
  const double log_share = rlog(k / sum);

  NegbinLikelihood result;
  result.value = *loggam(k + y) - *loggam(y + 1) - *loggam(k) + y * rlog(mu / sum) + k * log_share;
  const bool share_held = k / sum < rlog_limit;
  const bool mean_held = mu / sum < rlog_limit;
  if (share_held || mean_held) {
    add_held_terms(result, k, mu, y, order, share_held, mean_held, log_share);
    return result;
  }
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
