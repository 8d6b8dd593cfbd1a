#pragma once

#include <span>

#include "base/matrix.h"

namespace zub {

/// A symmetric matrix kept as its diagonal and its strict lower triangle: the form in which second
/// derivatives, outer products and covariances are summed and passed on.
class SplitPackedSymmetric {
 public:
  SplitPackedSymmetric() = default;

  /// The zero matrix of order `n`.
  explicit SplitPackedSymmetric(Index n) : Diag(n), Hess(cell_count(n, n - (n > 0)) / 2) {}

  static SplitPackedSymmetric from_lower_triangle(const Matrix& square);

  /// The matrix with both triangles written out.
  Matrix full() const;

  Index order() const { return std::ssize(Diag); }

  /// Element (i, j), which is also element (j, i).
  double& operator()(Index i, Index j) { return i == j ? Diag[i] : Hess[position(i, j)]; }
  double operator()(Index i, Index j) const { return i == j ? Diag[i] : Hess[position(i, j)]; }

  /// The `i` elements of row `i` that lie left of the diagonal.
  std::span<double> left_of_diagonal(Index i) { return std::span(Hess).subspan(packed_size(i - 1), i); }
  std::span<const double> left_of_diagonal(Index i) const {
    return std::span(Hess).subspan(packed_size(i - 1), i);
  }

  /// Adds factor x x' to the block on the diagonal that begins at (first, first).
  void add_outer_product(double factor, std::span<const double> x, Index first = 0) {
    for (Index i = 0; i < std::ssize(x); ++i) {
      const double scaled = factor * x[i];
      double* row = Hess.data() + packed_size(first + i - 1) + first;
      for (Index j = 0; j < i; ++j) row[j] += scaled * x[j];
      Diag[first + i] += scaled * x[i];
    }
  }

  /// Adds factor x y' to the block that begins at (first_row, first_col) and lies wholly below the diagonal.
  void add_cross_product(double factor, std::span<const double> x, Index first_row, std::span<const double> y,
                         Index first_col) {
    assert(first_col + std::ssize(y) <= first_row);
    for (Index i = 0; i < std::ssize(x); ++i) {
      const double scaled = factor * x[i];
      double* row = Hess.data() + packed_size(first_row + i - 1) + first_col;
      for (Index j = 0; j < std::ssize(y); ++j) row[j] += scaled * y[j];
    }
  }

  void scale(double factor);

  Array<double> Diag;  ///< the diagonal
  Array<double> Hess;  ///< the strict lower triangle, row by row

 private:
  static Index position(Index i, Index j) { return i > j ? packed_size(i - 1) + j : packed_size(j - 1) + i; }
};

}  // namespace zub
