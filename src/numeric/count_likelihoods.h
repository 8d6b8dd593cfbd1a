#pragma once

// The log-likelihood of one count, with its derivatives.

#include <optional>

namespace zub {

struct PoissonLikelihood {
  double value;
  double dmu, dmu_dmu;  ///< first and second derivative by the mean
};

/// For the count `y` under a Poisson distribution with mean `mu`; nothing unless mu > 0 and y >= 0.
std::optional<PoissonLikelihood> l_poisson(double mu, double y);

struct NegbinLikelihood {
  double value = 0;
  double dk = 0, dmu = 0;                     ///< first derivatives by the shape and the mean
  double dk_dk = 0, dk_dmu = 0, dmu_dmu = 0;  ///< second derivatives
};

/// For the count `y` under a negative binomial distribution with shape `k` and mean `mu`, with the
/// derivatives up to `order` (0, 1 or 2); nothing unless k > 0, mu > 0 and y >= 0.
std::optional<NegbinLikelihood> l_negbin(double k, double mu, double y, int order);

}  // namespace zub
