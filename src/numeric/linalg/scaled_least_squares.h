#pragma once

// Least squares for many right-hand sides with one design: the columns are scaled to equal length before the
// pivoted QR decomposition, so that the rank follows from a tolerance relative to them.

#include <optional>
#include <span>

#include "base/matrix.h"
#include "numeric/linalg/qr.h"

namespace zub {

/// The relative tolerance below which a diagonal element of R, of columns of length 1, counts as zero.
inline constexpr double scaled_rank_tolerance = 1e-9;

class ScaledLeastSquares {
 public:
  /// `columns` holds the columns of X as its rows. A zero column stays unscaled and makes the rank short.
  explicit ScaledLeastSquares(Matrix columns, double tolerance = scaled_rank_tolerance);

  /// The number of diagonal elements of R above the tolerance.
  Index rank() const { return rank_; }
  bool full_rank() const { return rank_ == std::ssize(scale_); }

  /// The coefficients b that minimise |X b - y|, in the order of the columns of X. Only for full rank.
  Array<double> solve(std::span<const double> y) const;

 private:
  Array<double> scale_;  ///< the length of each column of X
  QrDecomposition qr_;
  Index rank_ = 0;
};

}  // namespace zub
