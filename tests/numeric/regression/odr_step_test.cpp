#include "numeric/regression/odr_step.h"

#include <cmath>

#include "numeric/linalg/vectors.h"
#include "support/text.h"

namespace zub::test {
namespace {

/// A small problem of orthogonal distance regression with two parameters and two variables in x, linearised
/// at some point away from the solution, with unequal weights and scale factors.
struct SmallProblem {
  Matrix fjb = Matrix::of({{1, 0.5}, {1, 1.5}, {1, -2}, {1, 3}, {1, 0.25}});
  Matrix fjd = Matrix::of({{0.7, -0.2}, {1.1, 0.4}, {-0.3, 0.9}, {0.5, 0.5}, {2, -1}});
  Numbers eps{0.3, -0.8, 0.5, 1.2, -0.1};
  Matrix delta = Matrix::of({{0.1, 0}, {-0.2, 0.05}, {0, 0.3}, {0.02, -0.1}, {0.4, 0.1}});
  Numbers wsq{1, 2, 0.5, 1, 3};
  Numbers ssf{0.5, 2};
  Matrix tt = Matrix::of({{1, 3}, {1, 3}, {2, 1}, {1, 1}, {0.5, 2}});

  OdrLinearisation lin() const { return {fjb, &fjd, eps, &delta, wsq, ssf, &tt, 1e-15}; }

  /// |D^-1 J'r|, which bounds alpha from above.
  double gradient_norm() const {
    double sum = 0;
    for (Index k = 0; k < fjb.cols(); ++k) {
      double g = 0;
      for (Index i = 0; i < fjb.rows(); ++i) g += wsq[i] * eps[i] * fjb(i, k);
      sum += std::pow(g / ssf[k], 2);
    }
    for (Index i = 0; i < fjd.rows(); ++i) {
      for (Index j = 0; j < fjd.cols(); ++j)
        sum += std::pow(wsq[i] * (eps[i] * fjd(i, j) + delta(i, j)) / tt(i, j), 2);
    }
    return std::sqrt(sum);
  }

  /// |r + J z|^2 + alpha |D z|^2 for the step z = (s, t).
  double objective(const OdrStep& step, double alpha) const {
    double sum = 0;
    for (Index i = 0; i < fjb.rows(); ++i) {
      double e = eps[i] + ddot(fjb.row(i), step.s);
      for (Index j = 0; j < fjd.cols(); ++j) {
        e += fjd(i, j) * step.t(i, j);
        sum +=
            wsq[i] * std::pow(delta(i, j) + step.t(i, j), 2) + alpha * std::pow(tt(i, j) * step.t(i, j), 2);
      }
      sum += wsq[i] * e * e;
    }
    for (Index k = 0; k < fjb.cols(); ++k) sum += alpha * std::pow(ssf[k] * step.s[k], 2);
    return sum;
  }
};

TEST(OdrStep, MinimisesTheDampedLinearProblem) {
  // No change of any single component of the step may lower the objective.
  const SmallProblem problem;
  for (const double alpha : {0.0, 0.3, 5.0}) {
    OdrStep step = dodstp(problem.lin(), alpha);
    const double best = problem.objective(step, alpha);
    const auto check = [&](double& component) {
      for (const double h : {1e-4, -1e-4}) {
        component += h;
        EXPECT_GT(problem.objective(step, alpha), best) << "alpha " << alpha;
        component -= h;
      }
    };
    for (double& s : step.s) check(s);
    for (double& t : step.t.values()) check(t);
  }
}

TEST(OdrStep, TheDerivativeOfTheStepLengthAgreesWithDifferences) {
  const SmallProblem problem;
  for (const double alpha : {0.0, 0.3, 5.0}) {
    const double h = 1e-6;
    const OdrStep step = dodstp(problem.lin(), alpha);
    const double difference = (dodstp(problem.lin(), alpha + h).pnorm - step.pnorm) / h;
    EXPECT_NEAR(step.dphi, difference, 1e-4 * std::abs(difference)) << "alpha " << alpha;
    EXPECT_LT(step.dphi, 0);
  }
}

TEST(OdrStep, ComesWithinTenPerCentOfTheTrustRadius) {
  const SmallProblem problem;
  const double gauss_newton = dodstp(problem.lin(), 0).pnorm;
  for (const double share : {0.05, 0.3, 0.8}) {
    double tau = share * gauss_newton;
    double alpha = 0;
    const OdrTrustStep decided = dodlm(problem.lin(), tau, alpha, problem.gradient_norm());
    EXPECT_GT(alpha, 0);
    EXPECT_NEAR(decided.step.pnorm, tau, 0.1 * tau) << "share " << share;
  }
  double tau = -1;  // the first call takes the length of the Gauss-Newton step
  double alpha = 0;
  const OdrTrustStep decided = dodlm(problem.lin(), tau, alpha, problem.gradient_norm());
  EXPECT_EQ(alpha, 0);
  EXPECT_DOUBLE_EQ(tau, gauss_newton);
  EXPECT_EQ(decided.passes, 1);
}

}  // namespace
}  // namespace zub::test
