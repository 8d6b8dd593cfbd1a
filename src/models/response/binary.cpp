// Binary logit and probit: P(y = 1) = F(x b).

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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
/// e/(1 + e). `log1p_e` is ln(1 + e).
IndexTerms logit_terms(double eta, bool positive, double e, double log1p_e) {
  const double p = eta >= 0 ? 1 / (1 + e) : e / (1 + e);
  const double y = positive ? 1 : 0;
  return {y * eta - (std::max(eta, 0.0) + log1p_e), y - p, -p * (1 - p)};
}

IndexTerms logit_terms(double eta, bool positive) {
  const double e = std::exp(-std::abs(eta));
  return logit_terms(eta, positive, e, std::log1p(e));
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

/// The terms of a run of observations, as `IndexTerms` each.
struct RunTerms {
  std::array<double, run> value, slope, curvature;
};

/// Two doubles that the processor works on at once, each exactly as alone, and the comparisons of two.
using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));
using PairMask = long long __attribute__((vector_size(2 * sizeof(long long))));

DoublePair load_pair(const double* from) {
  DoublePair pair;
  std::memcpy(&pair, from, sizeof pair);
  return pair;
}

void store_pair(DoublePair pair, double* to) { std::memcpy(to, &pair, sizeof pair); }

/// The indices of two observations at once, with regressors `x` and `z` and the coefficients twice each in
/// `coefficients`: each lane sums as `ddot` does, in its order, and gives the same bits.
DoublePair index_pair(const double* x, const double* z, std::span<const DoublePair> coefficients) {
  constexpr Index block = 5;  // as in `ddot`
  const Index K = std::ssize(coefficients);
  const auto term = [&](Index j) { return DoublePair{x[j], z[j]} * coefficients[j]; };
  DoublePair sum{0, 0};
  for (Index j = 0; j < K % block; ++j) sum += term(j);
  for (Index j = K % block; j < K; j += block)
    sum += term(j) + term(j + 1) + term(j + 2) + term(j + 3) + term(j + 4);
  return sum;
}

/// The coefficients `par` twice each, for `index_pair`.
Array<DoublePair> coefficient_pairs(std::span<const double> par) {
  Array<DoublePair> pairs(std::ssize(par));
  for (Index j = 0; j < std::ssize(par); ++j) pairs[j] = DoublePair{par[j], par[j]};
  return pairs;
}

/// The indices of the observations whose regressors are `rows`, one after the other, with the coefficients
/// `par`, which `pairs` holds twice each: two observations at a time, and one that is left alone.
void run_indices(std::span<const double> rows, std::span<const double> par, std::span<const DoublePair> pairs,
                 std::span<double> indices) {
  const Index K = std::ssize(par), count = std::ssize(rows) / K;
  Index i = 0;
  for (; i + 1 < count; i += 2) store_pair(index_pair(&rows[i * K], &rows[(i + 1) * K], pairs), &indices[i]);
  if (i < count) indices[i] = ddot(rows.subspan(i * K, K), par);
}

/// 1 if `flag`, else 0, made from bits rather than by a branch.
double indicator(bool flag) {
  return std::bit_cast<double>(-static_cast<std::uint64_t>(flag) & std::bit_cast<std::uint64_t>(1.0));
}

/// The terms of a run of observations with indices `indices` and responses `k`. The logit's exponentials
/// and their logarithms come each in a loop of their own, where little else waits across the calls; then
/// the terms of two observations at a time follow `logit_terms` in each lane, without a branch on the
/// signs of the indices or on the responses, which are as good as random.
void index_terms(Link link, std::span<const double> indices, std::span<const int> k, RunTerms& terms) {
  const Index count = std::ssize(indices);
  if (link != Link::logistic) {
    for (Index i = 0; i < count; ++i) {
      const IndexTerms t = probit_terms(indices[i], k[i] == 1);
      terms.value[i] = t.value, terms.slope[i] = t.slope, terms.curvature[i] = t.curvature;
    }
    return;
  }
  std::array<double, run> e, log1p_e;
  for (Index i = 0; i < count; ++i) e[i] = std::exp(-std::abs(indices[i]));
  for (Index i = 0; i < count; ++i) log1p_e[i] = std::log1p(e[i]);
  const DoublePair zero{0, 0}, one{1, 1};
  Index i = 0;
  for (; i + 1 < count; i += 2) {
    const DoublePair eta = load_pair(&indices[i]), e_pair = load_pair(&e[i]);
    const PairMask nonnegative = eta >= zero;
    const DoublePair p = (nonnegative ? one : e_pair) / (1 + e_pair);
    const DoublePair y{indicator(k[i] == 1), indicator(k[i + 1] == 1)};
    // max(η, 0) as std::max gives it: η unless η < 0.
    const DoublePair positive_part = eta < zero ? zero : eta;
    store_pair(y * eta - (positive_part + load_pair(&log1p_e[i])), &terms.value[i]);
    store_pair(y - p, &terms.slope[i]);
    store_pair(-p * (1 - p), &terms.curvature[i]);
  }
  if (i < count) {
    const IndexTerms t = logit_terms(indices[i], k[i] == 1, e[i], log1p_e[i]);
    terms.value[i] = t.value, terms.slope[i] = t.slope, terms.curvature[i] = t.curvature;
  }
}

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
    RunTerms terms;
    const Array<DoublePair> coefficients = coefficient_pairs(TPar);
    double value = sums.FTmp;
    // Adds the derivatives of observation `obs` with regressors `x`, whose terms are at `i` in the run, to
    // the sums directly.
    const auto add_directly = [&](Index obs, std::span<const double> x, Index i) {
      const double w = data_.weight(obs);
      if (sums.LGrad) daxpy(w * terms.slope[i], x, sums.Grad);
      if (sums.LSec) sums.hessian.add_outer_product(w * terms.curvature[i], x);
      if (sums.report_unit) {
        for (Index j = 0; j < K; ++j) gradient[j] = terms.slope[i] * x[j];
        report_gradient(sums, data_.case_of(obs), w, gradient);
      }
      ++sums.NOCUsed;
    };
    for (Index obs = 0; obs < n;) {
      const Index count = std::min(batch ? batch->room() : run, n - obs);
      const std::span<double> rows = batch ? batch->next_values(count) : std::span(run_rows).first(count * K);
      data_.x.copy_rows(obs, rows);
      run_indices(rows, TPar, coefficients, indices);
      index_terms(link_, std::span(indices).first(count), std::span(data_.k).subspan(obs, count), terms);
      if (!batch) {
        for (Index i = 0; i < count; ++i) {
          value += data_.weight(obs + i) * terms.value[i];
          add_directly(obs + i, rows.subspan(i * K, K), i);
        }
        obs += count;
        continue;
      }
      // The batch keeps the terms up to the first whose slope is 0, which goes to the sums directly; the
      // batch begins anew where the rows that follow stand, and they are read again.
      const Index kept = weigh_up_to_zero_slope(obs, count, terms, value);
      batch->keep_run(std::span(terms.slope).first(kept), std::span(terms.curvature).first(kept));
      sums.NOCUsed += kept;
      obs += kept;
      if (kept < count) {
        batch->flush();
        // Its weighted slope is 0, which adds nothing to the gradient.
        const std::span<const double> x = rows.subspan(kept * K, K);
        if (sums.LSec) sums.hessian.add_outer_product(data_.weight(obs) * terms.curvature[kept], x);
        ++sums.NOCUsed;
        ++obs;
      }
    }
    if (batch) batch->flush();
    sums.FTmp = value;
    return Status::ok;
  }

 private:
  /// Weighs the slopes and curvatures of the run of `count` observations from `obs` and adds their weighted
  /// values to `value`, up to and including the first whose weighted slope is 0, whose curvature stays as it
  /// is; returns the number of those before it.
  Index weigh_up_to_zero_slope(Index obs, Index count, RunTerms& terms, double& value) const {
    Index kept = 0;
    if (data_.w.empty()) {
      while (kept < count && terms.slope[kept] != 0) value += terms.value[kept++];
      if (kept < count) value += terms.value[kept];
      return kept;
    }
    for (; kept < count; ++kept) {
      const double w = data_.w[obs + kept];
      value += w * terms.value[kept];
      terms.slope[kept] *= w;
      if (terms.slope[kept] == 0) break;
      terms.curvature[kept] *= w;
    }
    return kept;
  }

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
  Array<double> rows(cell_count(run, K)), indices(run);
  const Array<DoublePair> coefficients = coefficient_pairs(par);
  for (Index first = 0; first < n; first += run) {
    const Index length = std::min(run, n - first);
    data.x.copy_rows(first, std::span(rows).first(length * K));
    run_indices(std::span(rows).first(length * K), par, coefficients, indices);
    for (Index i = 0; i < length; ++i) {
      const double eta = indices[i];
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
