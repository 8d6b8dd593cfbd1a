// Ordinal logit and probit: P(y >= category k) = F(α_k + x β), so that the probability of category k is
// u = F(α_k + η) - F(α_(k+1) + η), with F(α_0 + η) = 1 and F(α_G + η) = 0.

#include "base/constants.h"
#include "models/response/links.h"
#include "models/response/model_kinds.h"
#include "numeric/linalg/vectors.h"
#include "numeric/problem_counters.h"

namespace zub::models {
namespace {

class OrdinalLikelihood final : public ResponseLikelihood {
 public:
  explicit OrdinalLikelihood(const ResponseData& data)
      : ResponseLikelihood(data),
        link_(data.model == QuantalModel::ordinal_logit ? Link::logistic : Link::normal) {}

  Status evaluate(std::span<const double> TPar, ModelSums& sums) override {
    const Index thresholds = data_.G - 1;
    const std::span<const double> beta = TPar.subspan(thresholds);
    Array<double> gradient(data_.NParm()), row(data_.K);
    for (Index obs = 0; obs < data_.observations(); ++obs) {
      const std::span<const double> x = data_.x.row(obs, row);
      const double eta = ddot(x, beta);
      const Index k = data_.k[obs];
      // The upper bound of the category is α_k (parameter k - 1), its lower bound α_(k+1) (parameter k).
      const bool has_upper = k > 0;
      const bool has_lower = k < thresholds;
      LinkValues upper = has_upper ? link_values(link_, TPar[k - 1] + eta) : LinkValues{1, 0, 0};
      LinkValues lower = has_lower ? link_values(link_, TPar[k] + eta) : LinkValues{0, 0, 0};
      // In the upper tail the complements keep the digits that the difference would lose.
      double u = upper.F - lower.F;
      if (has_lower && TPar[k] + eta > 0) {
        u = distribution(link_, -(TPar[k] + eta)) -
            (has_upper ? distribution(link_, -(TPar[k - 1] + eta)) : 0);
      }
      if (u <= 0) {
        count_problem(NumProblem::probability_out_of_range);
        u = EPSI1;
        // The raised probability is the same for all parameters nearby: it has no derivatives.
        upper.f = upper.df = lower.f = lower.df = 0;
      }
      const double w = data_.weight(obs);
      sums.FTmp += w * std::log(u);
      if (!sums.LGrad) {
        ++sums.NOCUsed;
        continue;
      }

      // The derivatives of ln u: u'/u, and u''/u - u' u''/u^2.
      const double du_upper = upper.f / u;
      const double du_lower = -lower.f / u;
      const double du_beta = du_upper + du_lower;
      if (has_upper) sums.Grad[k - 1] += w * du_upper;
      if (has_lower) sums.Grad[k] += w * du_lower;
      daxpy(w * du_beta, x, std::span(sums.Grad).subspan(thresholds));
      if (sums.LSec) {
        SplitPackedSymmetric& H = sums.hessian;
        const double d2_upper = upper.df / u, d2_lower = -lower.df / u;
        if (has_upper) H(k - 1, k - 1) += w * (d2_upper - du_upper * du_upper);
        if (has_lower) H(k, k) += w * (d2_lower - du_lower * du_lower);
        if (has_upper && has_lower) H(k, k - 1) -= w * du_upper * du_lower;
        for (Index j = 0; j < std::ssize(x); ++j) {
          if (has_upper) H(thresholds + j, k - 1) += w * (d2_upper - du_upper * du_beta) * x[j];
          if (has_lower) H(thresholds + j, k) += w * (d2_lower - du_lower * du_beta) * x[j];
        }
        H.add_outer_product(w * (d2_upper + d2_lower - du_beta * du_beta), x, thresholds);
      }
      if (sums.report_unit) {
        // Only the thresholds of the observed category have a share in its gradient.
        const Index first = has_upper ? k - 1 : k;
        const Index count = data_.NParm() - first;
        const std::span<double> g = std::span(gradient).first(count);
        dclear(g);
        if (has_upper) g[0] = du_upper;
        if (has_lower) g[k - first] = du_lower;
        for (Index j = 0; j < std::ssize(x); ++j) g[thresholds - first + j] = du_beta * x[j];
        report_gradient(sums, data_.case_of(obs), w, g, first);
      }
      ++sums.NOCUsed;
    }
    return Status::ok;
  }

 private:
  Link link_;
};

}  // namespace

std::unique_ptr<ResponseLikelihood> ordinal_likelihood(const ResponseData& data) {
  return std::make_unique<OrdinalLikelihood>(data);
}

}  // namespace zub::models
