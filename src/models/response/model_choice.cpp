// The likelihood of each model.

#include "models/response/model_kinds.h"

namespace zub::models {

std::unique_ptr<ResponseLikelihood> make_likelihood(const ResponseData& data) {
  switch (data.model) {
    using enum QuantalModel;
    case binary_logit:
    case binary_probit: return binary_likelihood(data);
    case ordinal_logit:
    case ordinal_probit: return ordinal_likelihood(data);
    case multinomial_logit: return multinomial_likelihood(data);
    case conditional_logit: return conditional_likelihood(data);
    case multivariate_probit:
    case simultaneous_probit: return correlated_probit_likelihood(data);
  }
  // Each model number that prn_qrmod accepts needs a case above, since qreg dereferences the
  // result without testing it; only a value outside the listed models gets to this null.
  return nullptr;
}

}  // namespace zub::models
