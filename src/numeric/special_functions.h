#pragma once

// The gamma and beta functions and their relatives. An argument outside the domain, which never includes
// not-a-number, gives an empty result.

#include <optional>

namespace zub {

/// ln Gamma(x) for x > 0, to about 1e-10 (CACM Algorithm 291).
std::optional<double> loggam(double x);

/// The first derivative of ln Gamma(x), for x > 0 (Algorithm AS 103).
std::optional<double> digam(double x);

/// The second derivative of ln Gamma(x), for x > 0 (Algorithm AS 121).
std::optional<double> trigam(double x);

/// The beta function B(a, b), for a > 0 and b > 0.
std::optional<double> beta(double a, double b);

/// The binomial coefficient; -1 unless 0 <= k <= n.
double bincoeff(int n, int k);

/// The probabilities below and above a point. They sum to 1, and a small one keeps its relative accuracy.
struct Tails {
  double lower;
  double upper;
};

/// The regularised incomplete gamma functions P(a, x) and Q(a, x), for finite x > 0 and a > 0.
std::optional<Tails> gamma_tails(double x, double a);

/// P(a, x) alone.
std::optional<double> icgam(double x, double a);

/// P(p, x) and its derivatives. Those of Q(p, x) are their negatives.
struct GammaIntegral {
  double value;
  double dx, dxx;  ///< first and second derivative by x
  double dp, dpp;  ///< by p
  double dxp;      ///< by both
};

/// The incomplete gamma integral with its derivatives (after Algorithm AS 187), for finite x > 0 and p > 0.
/// Also empty when 10000 terms are not enough.
std::optional<GammaIntegral> icdgam(double x, double p);

/// The regularised incomplete beta function I_x(a, b) and its complement, for finite a > 0 and b > 0. The
/// point is given twice, as x and as 1 - x, because a caller can often compute both without cancellation.
std::optional<Tails> beta_tails(Tails x, double a, double b);

/// The same for a caller that also knows lambda = a (1 - x) - b x. Near the mean a / (a + b) the tails
/// depend mostly on lambda, which may then be known more exactly than x itself.
std::optional<Tails> beta_tails(Tails x, double a, double b, double lambda);

/// I_x(a, b) alone, for 0 <= x <= 1.
std::optional<double> incbeta(double x, double a, double b);

}  // namespace zub
