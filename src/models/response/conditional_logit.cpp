// Conditional logit: of the n valid waves of a case, j have the response 1. Given j, the probability of
// the set S* of those waves is exp(Σ_(t∈S*) η_t) / D, where D sums exp(Σ_(t∈S) η_t) over all j-subsets S.
//
// D is the elementary symmetric function of degree j of e_t = exp(η_t), which the recursion
// B(t, r) = B(t-1, r) + e_t B(t-1, r-1) gives in n j steps; its derivatives follow the same recursion. The
// regressors are first centred within the case, which leaves the likelihood as it is and keeps the e_t
// near 1.

#include "models/response/model_kinds.h"
#include "numeric/guarded.h"
#include "numeric/linalg/vectors.h"

namespace zub::models {
namespace {

/// B(r) for r = 0..j with its gradient and its Hessian (lower triangle, full rows) in β, for degrees j up
/// to `most`.
class SymmetricSums {
 public:
  SymmetricSums(Index most, Index p, bool derivatives, bool second)
      : p_(p), B_(most + 1), dB_(derivatives ? (most + 1) * p : 0), HB_(second ? (most + 1) * p * p : 0) {}

  /// Starts a case whose sums have the degree j.
  void reset(Index j) {
    degree_ = j;
    std::fill_n(B_.begin(), j + 1, 0.0);
    if (!dB_.empty()) std::fill_n(dB_.begin(), (j + 1) * p_, 0.0);
    if (!HB_.empty()) std::fill_n(HB_.begin(), (j + 1) * p_ * p_, 0.0);
    B_[0] = 1;
  }

  /// Takes in the wave that is the `t`-th (from 1), with e = exp(η) and regressors x.
  void add(Index t, double e, std::span<const double> x) {
    for (Index r = std::min(t, degree_); r >= 1; --r) {
      if (!HB_.empty()) {
        const double* h0 = &HB_[(r - 1) * p_ * p_];
        const double* d0 = &dB_[(r - 1) * p_];
        double* h = &HB_[r * p_ * p_];
        for (Index a = 0; a < p_; ++a) {
          for (Index b = 0; b <= a; ++b) {
            h[a * p_ + b] += e * (x[a] * x[b] * B_[r - 1] + x[a] * d0[b] + d0[a] * x[b] + h0[a * p_ + b]);
          }
        }
      }
      if (!dB_.empty()) {
        for (Index a = 0; a < p_; ++a) dB_[r * p_ + a] += e * (x[a] * B_[r - 1] + dB_[(r - 1) * p_ + a]);
      }
      B_[r] += e * B_[r - 1];
    }
  }

  double B() const { return B_[degree_]; }
  std::span<const double> dB() const { return std::span(dB_).subspan(degree_ * p_, p_); }
  double HB(Index a, Index b) const { return HB_[degree_ * p_ * p_ + a * p_ + b]; }

 private:
  Index degree_ = 0, p_;
  Array<double> B_, dB_, HB_;
};

class ConditionalLikelihood final : public ResponseLikelihood {
 public:
  using ResponseLikelihood::ResponseLikelihood;

  Status evaluate(std::span<const double> TPar, ModelSums& sums) override {
    const Index p = data_.K;
    NFLUsed_ = 0;
    Array<double> mean(p), centred(p), gradient(p), row(p);
    SymmetricSums sums_of(data_.NWave, p, sums.LGrad, sums.LSec);
    for (Index c = 0; c < data_.cases(); ++c) {
      const Index first = data_.case_begin[c], end = data_.case_begin[c + 1];
      Index j = 0;
      for (Index obs = first; obs < end; ++obs) j += data_.k[obs] == 1;
      if (j == 0 || j == end - first) continue;
      ++NFLUsed_;

      dclear(mean);
      for (Index obs = first; obs < end; ++obs)
        daxpy(1.0 / static_cast<double>(end - first), data_.x.row(obs, row), mean);
      sums_of.reset(j);
      double chosen = 0;
      dclear(gradient);
      for (Index obs = first; obs < end; ++obs) {
        const std::span<const double> x = data_.x.row(obs, row);
        for (Index a = 0; a < p; ++a) centred[a] = x[a] - mean[a];
        const double eta = ddot(centred, TPar);
        if (data_.k[obs] == 1) {
          chosen += eta;
          daxpy(1, centred, gradient);
        }
        sums_of.add(obs - first + 1, rexp(eta), centred);
      }
      const double D = sums_of.B();
      const double w = data_.weight(first);
      sums.FTmp += w * (chosen - std::log(D));
      if (sums.LGrad) {
        daxpy(-1 / D, sums_of.dB(), gradient);
        daxpy(w, gradient, sums.Grad);
      }
      if (sums.LSec) {
        const std::span<const double> dB = sums_of.dB();
        for (Index a = 0; a < p; ++a) {
          for (Index b = 0; b <= a; ++b) {
            sums.hessian(a, b) += w * (dB[a] * dB[b] / (D * D) - sums_of.HB(a, b) / D);
          }
        }
      }
      report_gradient(sums, data_.case_of(first), w, gradient);
      ++sums.NOCUsed;
    }
    return Status::ok;
  }
};

}  // namespace

std::unique_ptr<ResponseLikelihood> conditional_likelihood(const ResponseData& data) {
  return std::make_unique<ConditionalLikelihood>(data);
}

}  // namespace zub::models
