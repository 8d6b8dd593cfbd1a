#pragma once

// The step of one trial of orthogonal distance regression, for a given Levenberg-Marquardt parameter alpha.
// Internal to the fit.

#include <span>

#include "base/array.h"
#include "base/matrix.h"

namespace zub {

/// The linearisation of the problem at the current point. Jacobians and errors are unweighted.
struct OdrLinearisation {
  const Matrix& fjb;            ///< derivatives of f by the free parameters, a row for each observation
  const Matrix* fjd;            ///< by x; null in ordinary least squares
  std::span<const double> eps;  ///< f - y
  const Matrix* delta;          ///< the current errors in x; null in ordinary least squares
  std::span<const double> wsq;  ///< the squared observation weights
  std::span<const double> ssf;  ///< scale factors of the free parameters
  const Matrix* tt;             ///< scale factors of delta
  double eta = 0;               ///< noise level: a triangular factor this ill-conditioned loses a column
};

struct OdrStep {
  Array<double> s;  ///< of the free parameters
  Matrix t;         ///< of delta
  double alpha = 0;
  double pnorm = 0;        ///< |D (s, t)|, D the scale factors
  double linear_norm = 0;  ///< |J (s, t)|, J the weighted Jacobian of all errors
  double dphi = 0;         ///< d pnorm / d alpha
  Index rank_deficiency = 0;
  double rcond = 0;  ///< of the triangular factor
};

/// `dodstp`: minimises |r + J z|^2 + alpha |D z|^2 for the step z = (s, t), r the weighted errors. The errors
/// in x are eliminated observation by observation (`didts`), the rest is solved by Householder QR.
OdrStep dodstp(const OdrLinearisation& lin, double alpha);

/// What `dodlm` decides.
struct OdrTrustStep {
  OdrStep step;
  int passes = 0;  ///< steps computed for it
};

/// `dodlm`: the step whose scaled length is within 10 per cent of `tau`, by the iteration of Hebden and Moré
/// on alpha; the Gauss-Newton step when it is short enough. A negative `tau` asks for |tau| times the length
/// of the Gauss-Newton step, and is replaced by it. `alpha` is the previous value, and the new one on return.
/// `gradient_norm` is |D^-1 J'r|.
OdrTrustStep dodlm(const OdrLinearisation& lin, double& tau, double& alpha, double gradient_norm);

}  // namespace zub
