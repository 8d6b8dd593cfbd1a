#pragma once

// The multivariate normal distribution: probabilities and random vectors.

#include <optional>
#include <span>

#include "base/matrix.h"

namespace zub {

inline constexpr Index max_normal_dimension = 20;

struct NormalProbability {
  enum class Outcome {
    ok,
    inaccurate,           ///< the finest rule allowed still changed the result by more than was asked
    too_many_dimensions,  ///< more than `max_normal_dimension`
    improper_matrix,      ///< not positive definite, or nearly singular
  };

  Outcome outcome = Outcome::ok;
  double prob = 0;
  double change = 0;  ///< from the last rule but one, when several were tried
};

/// P(X1 <= h1, ..., Xn <= hn) for standard normal variables with the correlation matrix `corr`, by products
/// of half-range Gauss-Hermite rules (Drezner 1992); a rule of k points costs up to (k + 1)^n terms. A `k`
/// from 2 to 10 applies that rule. Otherwise the rules from 2 points on are tried until the result changes by
/// at most `eps`: up to k - 10 points for a `k` from 12 to 20, else up to 10.
NormalProbability dmv(int k, std::span<const double> h, const Matrix& corr, double eps);

/// The approximation of Mendell and Elston (1974) to P(X1 > h1, ..., Xn > hn); nothing for too many
/// dimensions.
std::optional<double> mecdf(std::span<const double> h, const Matrix& corr);

/// Draws normal vectors with mean 0 and a given covariance matrix.
class NormalVectorGenerator {
 public:
  /// Sets up for the lower triangle of the square matrix `cov`; nothing when it is not positive definite.
  static std::optional<NormalVectorGenerator> rdmn_init(const Matrix& cov);

  /// Draws a new vector, from `normal1`.
  void rdmn();

  /// The vector drawn last; zeros before the first.
  std::span<const double> current() const { return RDMNRd; }

 private:
  Array<double> RDMNFac;  ///< the Cholesky factor of the covariance matrix, packed
  Array<double> RDMNRd;   ///< the current vector
};

}  // namespace zub
