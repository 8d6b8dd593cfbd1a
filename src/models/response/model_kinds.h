#pragma once

// The likelihood of each kind of model; `make_likelihood` chooses among them.

#include "models/response/likelihoods.h"

namespace zub::models {

/// Models 1 and 2.
std::unique_ptr<ResponseLikelihood> binary_likelihood(const ResponseData& data);

/// Models 3 and 4.
std::unique_ptr<ResponseLikelihood> ordinal_likelihood(const ResponseData& data);

/// Model 5.
std::unique_ptr<ResponseLikelihood> multinomial_likelihood(const ResponseData& data);

/// Model 7.
std::unique_ptr<ResponseLikelihood> conditional_likelihood(const ResponseData& data);

/// Models 6 and 8.
std::unique_ptr<ResponseLikelihood> correlated_probit_likelihood(const ResponseData& data);

/// Passes the gradient of one unit to the engine, when the engine asks for it.
inline void report_gradient(ModelSums& sums, Index data_case, double weight, std::span<const double> gradient,
                            Index first = 0) {
  if (sums.report_unit) sums.report_unit({sums.NOCUsed, data_case, weight, gradient, first});
}

}  // namespace zub::models
