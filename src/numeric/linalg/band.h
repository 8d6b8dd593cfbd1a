#pragma once

#include <algorithm>
#include <span>

#include "base/matrix.h"

namespace zub {

/// A symmetric matrix that is 0 outside `width` - 1 diagonals on either side of the main one. Factoring takes
/// n width^2 operations, solving and multiplying n width.
class SymmetricBand {
 public:
  SymmetricBand(Index order, Index width) : rows_(order, width) {}

  /// An element of the band, with j <= i.
  double& operator()(Index i, Index j) { return rows_(i, rows_.cols() - 1 - (i - j)); }
  double operator()(Index i, Index j) const { return rows_(i, rows_.cols() - 1 - (i - j)); }

  /// Adds `factor` v v' to the rows and columns from `first` on.
  void add_outer_product(Index first, double factor, std::span<const double> v);

  /// Adds `factor` times a matrix of the same shape.
  void add(double factor, const SymmetricBand& other);

  Array<double> times(std::span<const double> x) const;

  /// Replaces the matrix by its Cholesky factor; false when it is not positive definite.
  [[nodiscard]] bool bandet();

  /// Solves the equations with the right-hand side `b`, after `bandet`.
  Array<double> bansol(Array<double> b) const;

 private:
  Index first_column(Index i) const { return std::max<Index>(0, i + 1 - rows_.cols()); }

  Matrix rows_;  ///< each ends with its diagonal element
};

}  // namespace zub
