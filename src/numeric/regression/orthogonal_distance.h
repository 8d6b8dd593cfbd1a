#pragma once

// Orthogonal distance regression: the parameters b of a model y = f(x; b) fitted with errors in y and,
// optionally, in x. For observation i, y_i = f(x_i + delta_i; b) - eps_i, and the fit minimises
//   sum_i w_i^2 (eps_i^2 + sum_j delta_ij^2),
// with w_i the weight of the observation. Ordinary least squares keeps delta at 0.
//
// The method is the trust-region Levenberg-Marquardt iteration of P. T. Boggs, R. H. Byrd and R. B. Schnabel
// (1987), "A stable and efficient algorithm for nonlinear orthogonal distance regression", SIAM J. Sci. Stat.
// Comput. 8, 1052-1078, in which the errors in x are eliminated from each step in O(n m) operations, so that
// a step costs no more than one of ordinary least squares.

#include <optional>
#include <span>

#include "base/array.h"
#include "base/matrix.h"

namespace zub {

/// The model of a fit: its values, and its derivatives if it knows them.
class OdrModel {
 public:
  virtual ~OdrModel() = default;

  /// f(x_i; b) for every row i of `x` (which holds x + delta) into `f`. False when it cannot be evaluated.
  [[nodiscard]] virtual bool values(std::span<const double> b, const Matrix& x, std::span<double> f) = 0;

  /// Whether `derivatives` may be called; otherwise the fit differentiates by forward differences.
  virtual bool has_derivatives() const { return false; }

  /// The derivatives by b into `fjb` (a row for each observation) and, unless `fjd` is null, by x.
  [[nodiscard]] virtual bool derivatives(std::span<const double> b, const Matrix& x, Matrix& fjb,
                                         Matrix* fjd) {
    static_cast<void>(b), static_cast<void>(x), static_cast<void>(fjb), static_cast<void>(fjd);
    return false;
  }
};

/// `ODRTyp`: which errors the fit allows for.
enum class OdrType {
  ordinary_least_squares,  ///< in y only
  orthogonal_distance,     ///< in y and in x
};

/// How a fit ended. The numbers are the codes that the users see.
enum class OdrResult {
  exceeded_iterations = 0,
  squared_convergence = 1,    ///< the sum of squares no longer decreases
  parameter_convergence = 2,  ///< the steps have become small
  both_convergences = 3,
  bad_problem = -1,          ///< no observation or parameter, or too few positive weights
  bad_free_parameters = -2,  ///< none free, or more free parameters than observations
  negative_weight = -5,
  cannot_evaluate = -6,       ///< at the start values
  cannot_find_accuracy = -7,  ///< the number of good digits cannot be estimated
  step_search_failed = -8,
  cannot_evaluate_later = -9,  ///< function or derivatives during the iteration
};

/// Whether the fit delivers estimates: it converged or ran out of iterations.
inline bool has_estimates(OdrResult result) { return static_cast<int>(result) >= 0; }
inline bool converged(OdrResult result) { return static_cast<int>(result) > 0; }

struct OdrProblem {
  const Matrix& x;            ///< the explanatory values, a row for each observation
  std::span<const double> y;  ///< the responses
  OdrType ODRTyp = OdrType::orthogonal_distance;
  std::span<const double> weights;  ///< w_i, which multiply the errors of observation i; empty: all 1
  std::span<const bool> free;       ///< which parameters are estimated; empty: all
  int ndigit = 0;                   ///< good digits of the model's values; outside 2 .. 15 they are estimated
  double taufac = 0;   ///< the first trust-region radius, as a factor of the first step; 0 or less: 1
  double sstol = 0;    ///< tolerance of the relative change of the sum of squares; below EPSI: sqrt(EPSI)
  double partol = 0;   ///< tolerance of the relative step; below EPSI: EPSI^(2/3)
  Index ODRMXIt = 50;  ///< iteration limit, which also bounds the trial steps of one iteration
};

/// What the fit tells while it runs; the fields that do not apply are empty.
struct OdrStartReport {
  double taufac = 0;
  double weighted_eps = 0;                  ///< sum of the squared weighted errors in y at the start
  double weighted_delta = 0;                ///< the same for the errors in x
  std::span<const double> parameter_scale;  ///< scale factors of the free parameters
  const Matrix* delta_scale = nullptr;      ///< scale factors of delta, in orthogonal distance regression
};

struct OdrIterationReport {
  Index ODRNIt = 0;  ///< iterations so far
  Index ODRNF = 0;   ///< evaluations of the model's values
  Index ODRNFJ = 0;  ///< evaluations of its derivatives
  std::span<const double> b;
  double rcond = 0;  ///< reciprocal condition number of the last step's triangular factor
  double norm = 0;   ///< root of the weighted sum of squared errors
};

class OdrObserver {
 public:
  virtual ~OdrObserver() = default;
  virtual void started(const OdrStartReport& report) { static_cast<void>(report); }
  /// The number of good digits and the noise level eta of the model's values; `found` is false when they
  /// could not be estimated.
  virtual void accuracy(int digits, double eta, bool found) {
    static_cast<void>(digits), static_cast<void>(eta), static_cast<void>(found);
  }
  virtual void iterated(const OdrIterationReport& report) { static_cast<void>(report); }
  virtual void ended(OdrResult result) { static_cast<void>(result); }
};

struct OdrFit {
  OdrResult result = OdrResult::bad_problem;
  Array<double> b;                   ///< the estimates (the start values before an early failure)
  Array<double> fitted;              ///< f(x + delta; b), empty after a failure
  Array<double> eps;                 ///< the errors in y, fitted minus observed
  Matrix x_plus_delta;               ///< in orthogonal distance regression only
  Array<double> standard_errors;     ///< of each parameter; empty without a covariance matrix, 0 if fixed
  std::optional<Matrix> covariance;  ///< of the parameters, after convergence at full rank
  Index ODRDf = 0;                   ///< degrees of freedom of the residual variance, 0 without covariance
  Index ODRRDef = 0;                 ///< rank deficiency of the last step
  double ODRWEps = 0;                ///< weighted sum of squared errors in y
  double ODRWDel = 0;                ///< weighted sum of squared errors in x
  double ODRRVar = 0;                ///< residual variance
  Index ODRNIt = 0;                  ///< iterations
  Index ODRNF = 0;                   ///< evaluations of the model's values
  Index ODRNFJ = 0;                  ///< evaluations of its derivatives
};

/// Fits the model from the start values `b`.
OdrFit doddrv(const OdrProblem& problem, OdrModel& model, std::span<const double> b,
              OdrObserver* observer = nullptr);

}  // namespace zub
