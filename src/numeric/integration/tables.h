#pragma once

// Nodes and weights of quadrature rules. A symmetric rule lists only its nodes from 0 up, each standing for
// itself and its mirror image.

#include <span>

namespace zub {

struct QuadratureNode {
  double x;
  double weight;
};

using QuadratureRule = std::span<const QuadratureNode>;

/// On [-1, 1], symmetric: the rule of 6 points.
std::span<const QuadratureRule> gauss_legendre_rules();

/// On [-1, 1], symmetric: the Gauss rule of 10 points and its extensions to 21, 43 and 87. Each rule begins
/// with the nodes of the one before.
std::span<const QuadratureRule> kronrod_rules();

/// Likewise Patterson's rules of 1, 3, 7, ..., 255 points.
std::span<const QuadratureRule> patterson_rules();

/// For the weight exp(-x^2) on the real line, symmetric: the Gauss rules of 2 to 7, 9 and 12 points.
std::span<const QuadratureRule> hermite_rules();

/// For the weight exp(-x^2) on the positive half line: the Gauss rules of 2 to 10 points.
std::span<const QuadratureRule> half_hermite_rules();

}  // namespace zub
