#pragma once

#include <optional>
#include <span>

#include "base/matrix.h"
#include "numeric/linalg/reflection.h"

namespace zub {

enum class ColumnPivoting {
  none,
  by_norm,  ///< each step takes the column of largest remaining norm, the first of equals
};

/// X P = Q R for an n x p matrix X, with Q a product of Householder reflections.
struct QrDecomposition {
  Matrix columns;                 ///< row j: column j of R down to the diagonal, then its reflection's vector
  Array<Reflection> reflections;  ///< min(n, p) of them
  Array<Index> jpvt;              ///< jpvt[j]: the column of X that stands in position j

  /// R as an upper-triangular p x p matrix; rows beyond n are 0.
  Matrix r() const;

  /// y := Q y.
  void apply_q(std::span<double> y) const;

  /// y := Q'y.
  void apply_qt(std::span<double> y) const;
};

/// The QR decomposition of `x` (Businger and Golub, 1965), in 2 n p^2 operations.
QrDecomposition dqrdc(const Matrix& x, ColumnPivoting pivoting = ColumnPivoting::none);

/// The same for the matrix whose columns are the rows of `columns`, without a copy.
QrDecomposition qr_of_columns(Matrix columns, ColumnPivoting pivoting);

struct QrSolution {
  Array<double> b;    ///< the coefficients, in the pivoted order
  Array<double> rsd;  ///< the residuals
  Array<double> xb;   ///< the fitted values
};

/// The least-squares fit of `y` by the first `k` pivoted columns. Nothing when their R is singular.
std::optional<QrSolution> dqrsl(const QrDecomposition& qr, Index k, std::span<const double> y);

}  // namespace zub
