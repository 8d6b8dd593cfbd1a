#pragma once

// The likelihoods of the quantal response models, over observations that the command has gathered once.

#include <memory>
#include <optional>
#include <span>

#include "base/matrix.h"
#include "base/narrow_rows.h"
#include "estimate/model_function.h"

namespace zub::models {

/// The models, numbered as in m=.
enum class QuantalModel {
  binary_logit = 1,
  binary_probit = 2,
  ordinal_logit = 3,
  ordinal_probit = 4,
  multinomial_logit = 5,
  multivariate_probit = 6,
  conditional_logit = 7,
  simultaneous_probit = 8,
};

/// The number by which protocols and tables know a model (`QRTyp`): 41 to 44 for the logits, 51 to 54 for
/// the probits.
int QRTyp(QuantalModel model);

constexpr bool is_binary(QuantalModel model) {
  return model == QuantalModel::binary_logit || model == QuantalModel::binary_probit;
}
constexpr bool is_ordinal(QuantalModel model) {
  return model == QuantalModel::ordinal_logit || model == QuantalModel::ordinal_probit;
}
constexpr bool has_multinomial_layout(QuantalModel model) {
  return model == QuantalModel::multinomial_logit || model == QuantalModel::multivariate_probit;
}
/// Whether the model takes correlated errors, whose likelihood has no derivatives here.
constexpr bool has_correlations(QuantalModel model) {
  return model == QuantalModel::multivariate_probit || model == QuantalModel::simultaneous_probit;
}
/// Whether its units are the cases with all their waves, rather than single observations.
constexpr bool sums_over_cases(QuantalModel model) {
  return model == QuantalModel::conditional_logit || model == QuantalModel::simultaneous_probit;
}

/// How the correlation parameters of models 6 and 8 are read, as in opt=.
enum class CorrelationForm {
  correlation = 1,  ///< each is a correlation
  logistic = 2,     ///< each is θ of r = 2 e^θ / (1 + e^θ) - 1
  triangular = 3,   ///< they are the strict lower triangle of a unit lower-triangular L, the covariance L L'
};

/// The settings of the multivariate normal integral of models 6 and 8.
struct IntegrationChoice {
  int nhp = 6;        ///< number of Hermite points, or with 12 to 20 the adaptive rule
  double eps = 1e-6;  ///< tolerance of the adaptive rule
  CorrelationForm form = CorrelationForm::correlation;
};

/// The observations of a model, gathered from the data matrix. An observation is one case in one wave.
struct ResponseData {
  QuantalModel model = QuantalModel::binary_logit;
  Index G = 2;      ///< `NYCat`: the number of categories of the response
  Index K = 0;      ///< `NPX1`: coefficients of one block of regressors, the intercept included
  Index NPZ = 0;    ///< z-variables, each with one value for each category
  Index NWave = 1;  ///< number of waves
  IntegrationChoice integration;

  NarrowRows x;     ///< a row per observation: 1 when there is an intercept, then the regressors of its wave
  Matrix zd;        ///< a row per observation: for category c = 1..G-1, z_j(c) - z_j(0) at (c - 1) NPZ + j
  Array<int> k;     ///< the index of each observation's category; -1 where it is missing
  Array<double> w;  ///< the weight of its case; empty without case weights, where each weight is 1
  Array<Index> data_case;  ///< its case; empty where observation i is case i
  Array<int> wave;         ///< its wave, from 0; empty where there is one wave
  /// For the models summed over cases: the observations of case c run from case_begin[c] up to
  /// case_begin[c + 1], in the order of the waves. Empty for the others.
  Array<Index> case_begin;

  Index observations() const { return std::ssize(k); }
  double weight(Index obs) const { return w.empty() ? 1 : w[obs]; }
  Index case_of(Index obs) const { return data_case.empty() ? obs : data_case[obs]; }
  int wave_of(Index obs) const { return wave.empty() ? 0 : wave[obs]; }
  Index cases() const { return std::ssize(case_begin) - 1; }

  /// The number of model parameters (`NParm`).
  Index NParm() const;

  /// The first of the correlation parameters of models 6 and 8.
  Index correlation_base() const;
};

/// The covariance matrix of the errors of models 6 and 8 (of the categories' utilities or of the waves),
/// from the parameters `par`. Its diagonal is 1 unless the form is `triangular`.
Matrix error_covariance(const ResponseData& data, std::span<const double> par);

/// S(i, j) / sqrt(S(i, i) S(j, j)); nothing unless each variance is positive.
std::optional<Matrix> scaled_to_correlations(const Matrix& covariance);

/// The probability that observation `obs` of the multivariate probit falls into category `index`
/// (`fn_prob3`). Nothing when the errors' covariance matrix is not valid or the integral fails; `inaccurate`
/// is set when the integral missed its accuracy.
std::optional<double> multivariate_probit_probability(const ResponseData& data, Index obs, Index index,
                                                      std::span<const double> par,
                                                      bool* inaccurate = nullptr);

/// The likelihood of the model of `data`, which must outlive it.
class ResponseLikelihood : public ModelFunction {
 public:
  explicit ResponseLikelihood(const ResponseData& data) : data_(data) {}

  Index NParm() const final { return data_.NParm(); }
  void write_protocol_title(Writer& protocol) const final;

  /// The conditional logit: the cases that entered the last evaluation (`NFLUsed`).
  Index NFLUsed() const { return NFLUsed_; }

 protected:
  const ResponseData& data_;
  Index NFLUsed_ = 0;
};

std::unique_ptr<ResponseLikelihood> make_likelihood(const ResponseData& data);

/// How many observations of a binary model the parameters `par` fit with a probability of practically 1.
/// Where the regressors separate the two categories, the likelihood grows without bound as the
/// coefficients do, and these observations tell of it.
Index certain_predictions(const ResponseData& data, std::span<const double> par);

}  // namespace zub::models
