#pragma once

#include <span>

#include "base/matrix.h"
#include "numeric/linalg/qr.h"

namespace zub {

/// The least-squares solution of one right-hand side.
struct LeastSquaresFit {
  Array<double> x;   ///< the shortest of the vectors that minimise |A x - b|
  double rnorm = 0;  ///< that minimum
};

/// A = Q [T 0; 0 0] Z' for an m x n matrix A of any shape and rank: Q and Z are orthogonal, and T is upper
/// triangular with the pseudorank as its order. Made by `lhhfti`.
class CompleteOrthogonalFactors {
 public:
  /// The pseudorank is the number of leading diagonal elements of the pivoted R that exceed `tau`.
  CompleteOrthogonalFactors(QrDecomposition qr, double tau);

  Index rank() const { return triangle_.rows(); }

  /// Solves A x = b by least squares.
  LeastSquaresFit solve(std::span<const double> b) const;

  /// The solutions for all columns of `b`, as columns.
  Matrix solve(const Matrix& b) const;

  /// The inverse of A'A, or its generalised inverse when the rank is not full.
  Matrix unscaled_covariance() const;

  /// The x with Z'x = (T^-1 w, z), for `y` = (w, z). Then |A x| = |w|, and z moves x in the null space.
  Array<double> from_standard_coordinates(Array<double> y) const;

  /// The coefficients that the linear form g'x has in the coordinates (w, z). Those of z are 0 when they are
  /// only rounding errors.
  Array<double> standard_form(std::span<const double> g) const;

 private:
  QrDecomposition qr_;
  Matrix triangle_;                    ///< T, and to its right the vectors of `row_reflections_`
  Array<Reflection> row_reflections_;  ///< with the column interchanges they make up Z
};

/// Factors `a` for least squares by Householder reflections with column pivoting (algorithm HFTI of Lawson
/// and Hanson, 1974); `tau` is the absolute tolerance of the pseudorank. Costs 2 m n^2 operations.
CompleteOrthogonalFactors lhhfti(const Matrix& a, double tau);

}  // namespace zub
