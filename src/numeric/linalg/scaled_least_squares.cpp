/*
 * Scales the columns in place and decomposes them once; each solve then reuses that decomposition
 * and undoes the pivoting and the scaling.
 */
#include "numeric/linalg/scaled_least_squares.h"

#include <cassert>
#include <cmath>

namespace zub {

namespace {

Array<double> column_lengths(Matrix& columns) {
  Array<double> lengths(columns.rows(), 1);
  for (Index j = 0; j < columns.rows(); ++j) {
    double sum = 0;
    for (const double value : columns.row(j)) sum += value * value;
    // Length 1 here avoids a division by zero; the test also catches a NaN sum.
    if (!(sum > 0)) continue;
    lengths[j] = std::sqrt(sum);
    for (double& value : columns.row(j)) value /= lengths[j];
  }
  return lengths;
}

}  // namespace

// `scale_` has to be initialised before `qr_`, because computing it scales `columns`, which are
// then moved away.
ScaledLeastSquares::ScaledLeastSquares(Matrix columns, double tolerance)
    : scale_(column_lengths(columns)), qr_(qr_of_columns(std::move(columns), ColumnPivoting::by_norm)) {
  const Index diagonal = std::min(qr_.columns.rows(), qr_.columns.cols());
  while (rank_ < diagonal && std::abs(qr_.columns(rank_, rank_)) > tolerance) ++rank_;
}

Array<double> ScaledLeastSquares::solve(std::span<const double> y) const {
  assert(full_rank());
  const Index p = std::ssize(scale_);
  const std::optional<QrSolution> fit = dqrsl(qr_, p, y);
  Array<double> b(p, 0);
  if (!fit) return b;
  for (Index j = 0; j < p; ++j) {
    const Index column = qr_.jpvt[j];
    // If column (3, 4) was scaled by 5, a fitted 10 becomes 2.
    b[column] = fit->b[j] / scale_[column];
  }
  return b;
}

}  // namespace zub
