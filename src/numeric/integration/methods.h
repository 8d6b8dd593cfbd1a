#pragma once

// The methods of numerical integration. None keeps any state, so an integrand may itself integrate.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "numeric/integration/tables.h"

namespace zub {

/// The function to integrate. An empty value, or one that is not finite, ends the integration as a failure.
using Integrand = std::function<std::optional<double>(double)>;

/// An integral over a finite interval. The methods give none when the integrand fails.
struct Quadrature {
  double value = 0;
  bool converged = false;  ///< whether the error goal was reached
  std::int64_t calls = 0;  ///< of the integrand
};

/// Gauss-Kronrod-Patterson rules of 21, 43 and 87 points over the whole interval (Piessens et al. 1983),
/// until the estimated error meets the absolute or the relative goal. Also fails when both goals are
/// negative.
std::optional<Quadrature> qng(const Integrand& f, double a, double b, double epsabs, double epsrel);

/// Patterson's rules of up to 255 points, on up to 4096 equal subintervals (CACM Algorithm 468); 0 unless a <
/// b. Here and below the relative goal `epsrel` must be positive.
std::optional<Quadrature> qsub(const Integrand& f, double a, double b, double epsrel);

/// Steps of adaptive length with the 6-point Gauss rule, beginning at the end where f is larger (Garribba,
/// Quartapelle and Reina 1978).
std::optional<Quadrature> qsniff(const Integrand& f, double a, double b, double epsrel);

/// The trapezoid rule, with the step halved until the result settles.
std::optional<Quadrature> qtrap(const Integrand& f, double a, double b, double epsrel);

/// The same with Simpson's rule.
std::optional<Quadrature> qsimp(const Integrand& f, double a, double b, double epsrel);

/// What an integrand over the real line is multiplied by.
enum class HermiteWeight { none, normal_density };

/// The nodes at which to evaluate a function, and the weights with which to sum the values, for its integral
/// over the real line. There are Gauss-Hermite rules of 2 to 7, 9 and 12 points; any other size gives no
/// nodes.
std::vector<QuadratureNode> gauss_hermite(int npoints, HermiteWeight weight);

}  // namespace zub
