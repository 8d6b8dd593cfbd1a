// Binary logit and probit: P(y = 1) = F(x b).

#include <array>
#include <cmath>
#include <optional>

#include "models/response/links.h"
#include "models/response/model_kinds.h"
#include "numeric/linalg/vectors.h"
#include "numeric/minimise/derivative_batch.h"

namespace zub::models {
namespace {

/// The term of one observation in η = x b: the log likelihood, its first and its second derivative.
struct IndexTerms {
  double value;
  double slope;
  double curvature;
};

/// With e = exp(-|η|), which cannot overflow: ln(1 + e^η) = max(η, 0) + ln(1 + e), and p = 1/(1 + e) or
/// e/(1 + e).
IndexTerms logit_terms(double eta, bool positive) {
  const double e = std::exp(-std::abs(eta));
  const double p = eta >= 0 ? 1 / (1 + e) : e / (1 + e);
  const double y = positive ? 1 : 0;
  return {y * eta - (std::max(eta, 0.0) + std::log1p(e)), y - p, -p * (1 - p)};
}

/// With q = η for y = 1 and -η for y = 0, P = Φ(q) and λ = φ(q)/Φ(q); the derivatives in η are ±λ and
/// -λ(q + λ).
IndexTerms probit_terms(double eta, bool positive) {
  const double q = positive ? eta : -eta;
  const double log_P = log_cdnf1(q);
  const double lambda = std::exp(-0.5 * q * q - 0.5 * std::log(2 * std::numbers::pi) - log_P);
  return {log_P, positive ? lambda : -lambda, -lambda * (q + lambda)};
}

/// The observations whose regressors are read as doubles at once: as many as a derivative batch takes.
constexpr Index run = DerivativeBatch::capacity;

class BinaryLikelihood final : public ResponseLikelihood {
 public:
  explicit BinaryLikelihood(const ResponseData& data)
      : ResponseLikelihood(data),
        link_(data.model == QuantalModel::binary_logit ? Link::logistic : Link::normal) {}

  Status evaluate(std::span<const double> TPar, ModelSums& sums) override {
    const Index K = data_.K, n = data_.observations();
    // The observations' derivatives by their index, carried on to the coefficients a batch at a time. Not
    // where each observation's gradient is wanted, or where a slope of 0 would be added.
    const Segment index[] = {{0, K}};
    std::optional<DerivativeBatch> batch;
    if (sums.LGrad && !sums.report_unit) batch.emplace(index, sums.Grad, sums.LSec ? &sums.hessian : nullptr);
    // A run of observations at a time: first their regressors as doubles, read straight into the places
    // of the batch's next terms, and their indices, which do not wait for each other; then their terms.
    Array<double> run_rows(batch ? 0 : cell_count(run, K)), indices(run), gradient(K);
    double value = sums.FTmp;
    // Adds the terms of observation `obs` with regressors `x` and index `eta`; false when its derivatives
    // went to the sums directly, past the batch.
    const auto add = [&](Index obs, std::span<const double> x, double eta) {
      const bool positive = data_.k[obs] == 1;
      const IndexTerms terms =
          link_ == Link::logistic ? logit_terms(eta, positive) : probit_terms(eta, positive);
      const double w = data_.weight(obs);
      value += w * terms.value;
      const bool kept = batch && w * terms.slope != 0;
      if (kept) {
        batch->keep(w * terms.slope, w * terms.curvature);
      } else {
        if (batch) batch->flush();
        if (sums.LGrad) daxpy(w * terms.slope, x, sums.Grad);
        if (sums.LSec) sums.hessian.add_outer_product(w * terms.curvature, x);
      }
      if (sums.report_unit) {
        for (Index j = 0; j < K; ++j) gradient[j] = terms.slope * x[j];
        report_gradient(sums, data_.case_of(obs), w, gradient);
      }
      ++sums.NOCUsed;
      return kept;
    };
    for (Index obs = 0; obs < n;) {
      const Index count = std::min(batch ? batch->room() : run, n - obs);
      const std::span<double> rows = batch ? batch->next_values(count) : std::span(run_rows).first(count * K);
      data_.x.copy_rows(obs, rows);
      for (Index i = 0; i < count; ++i) indices[i] = ddot(rows.subspan(i * K, K), TPar);
      for (Index i = 0; i < count;) {
        const bool kept = add(obs, rows.subspan(i * K, K), indices[i]);
        ++obs, ++i;
        // The batch begins anew where the rows that follow stand: they are read again.
        if (batch && !kept) break;
      }
    }
    if (batch) batch->flush();
    sums.FTmp = value;
    return Status::ok;
  }

 private:
  Link link_;
};

}  // namespace

Index certain_predictions(const ResponseData& data, std::span<const double> par) {
  // Below this distance from 1 a probability counts as 1: a logit index beyond about 13.8, a probit
  // index beyond about 4.8.
  constexpr double certainty = 1e-6;
  Index count = 0;
  // An index that points toward the response by at most 4 gives a probability of at most Φ(4) < 1 - 3e-5
  // under either link (the logistic one stays below 0.98), so the terms need not be computed there.
  constexpr double surely_uncertain = 4;
  const Index K = data.K, n = data.observations();
  Array<double> rows(cell_count(run, K));
  for (Index first = 0; first < n; first += run) {
    const Index length = std::min(run, n - first);
    data.x.copy_rows(first, std::span(rows).first(length * K));
    for (Index i = 0; i < length; ++i) {
      const double eta = ddot(std::span(rows).subspan(i * K, K), par);
      const bool positive = data.k[first + i] == 1;
      if ((positive ? eta : -eta) <= surely_uncertain) continue;
      const IndexTerms terms =
          data.model == QuantalModel::binary_logit ? logit_terms(eta, positive) : probit_terms(eta, positive);
      if (terms.value > -certainty) ++count;
    }
  }
  return count;
}

std::unique_ptr<ResponseLikelihood> binary_likelihood(const ResponseData& data) {
  return std::make_unique<BinaryLikelihood>(data);
}

}  // namespace zub::models
