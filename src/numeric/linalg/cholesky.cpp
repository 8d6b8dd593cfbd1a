#include "numeric/linalg/cholesky.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/constants.h"
#include "numeric/linalg/products.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

/// Row `i` of a packed matrix up to the diagonal.
template <class T>
std::span<T> packed_row(std::span<T> a, Index i) {
  return a.subspan(packed_size(i), i + 1);
}

/// Replaces `b` by the solution of L x = b, for as many rows of the packed L as `b` has.
void forward_substitute(std::span<const double> factor, std::span<double> b) {
  for (Index i = 0; i < std::ssize(b); ++i) {
    const std::span<const double> row = packed_row(factor, i);
    b[i] = (b[i] - ddot(row.first(i), b)) / row[i];
  }
}

/// Cholesky's method by rows. Returns 0, or the row (from 1) whose squared pivot is not positive or below
/// its `least_pivot`.
Index factor_by_rows(Index n, std::span<double> a, std::span<const double> least_pivot) {
  for (Index i = 0; i < n; ++i) {
    const std::span<double> row = packed_row(a, i);
    forward_substitute(a, row.first(i));
    const double pivot = row[i] - ddot(row.first(i), row);
    if (!(pivot > 0 && pivot >= least_pivot[i])) return i + 1;
    row[i] = std::sqrt(pivot);
  }
  return 0;
}

/// The largest magnitude in each row of the packed symmetric matrix of order `n`, times `share`.
Array<double> row_scales(Index n, std::span<const double> a, double share) {
  Array<double> scales(n);
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j <= i; ++j) {
      const double size = share * std::abs(a[packed_index(i, j)]);
      scales[i] = std::max(scales[i], size);
      scales[j] = std::max(scales[j], size);
    }
  }
  return scales;
}

/// Whether pivot `j` is large enough to be swept, measured against the `diagonal` before the first sweep and
/// above the `rounding` of the sums that formed it.
bool is_safe_pivot(std::span<const double> a, Index j, std::span<const double> diagonal, double rounding) {
  const std::span<const double> row = packed_row(a, j);
  const double pivot = row[j];
  if (!(pivot > 0 && pivot > EPSI1 * diagonal[j] && pivot > rounding)) return false;
  for (Index m = 0; m < j; ++m) {
    const double swept = a[packed_index(m, m)];
    if (swept != 0 && 1 / (swept + row[m] * row[m] / pivot) < EPSI1 * diagonal[m]) return false;
  }
  return true;
}

/// One Gauss-Jordan sweep on pivot `j`, after the sweeps on all pivots before it.
void sweep(Index n, std::span<double> a, Index j) {
  Array<double> cross(n);
  for (Index m = 0; m < n; ++m) cross[m] = a[packed_index(j, m)];
  const double pivot = cross[j];

  for (Index m = 0; m < n; ++m) {
    if (m == j) continue;
    const double multiplier = (m < j ? cross[m] : -cross[m]) / pivot;
    daxpy(multiplier, std::span(cross).first(m + 1), packed_row(a, m));
    a[packed_index(j, m)] = multiplier;
  }
  a[packed_index(j, j)] = 1 / pivot;
}

}  // namespace

PackedSymmetric pack_lower_triangle(const Matrix& a) {
  PackedSymmetric packed(packed_size(a.rows()));
  for (Index i = 0; i < a.rows(); ++i) dcopy(a.row(i).first(i + 1), packed_row<double>(packed, i));
  return packed;
}

Matrix unpack_lower_triangle(Index n, std::span<const double> packed) {
  Matrix a(n, n);
  for (Index i = 0; i < n; ++i) dcopy(packed_row(packed, i), a.row(i));
  return a;
}

Matrix unpack_symmetric(Index n, std::span<const double> packed) {
  Matrix a = unpack_lower_triangle(n, packed);
  mirror_lower_triangle(a);
  return a;
}

Index decomp(Index n, std::span<double> a) { return factor_by_rows(n, a, row_scales(n, a, EPSI1)); }

Index decomp_scale_free(Index n, std::span<double> a) {
  Array<double> least_pivot(n);
  for (Index i = 0; i < n; ++i) least_pivot[i] = EPSI1 * a[packed_index(i, i)];
  return factor_by_rows(n, a, least_pivot);
}

void cholesky_solve(std::span<const double> factor, std::span<double> b) {
  forward_substitute(factor, b);
  for (Index i = std::ssize(b) - 1; i >= 0; --i) {
    const std::span<const double> row = packed_row(factor, i);
    b[i] /= row[i];
    daxpy(-b[i], row.first(i), b);
  }
}

Index dpofa(Matrix& a) {
  PackedSymmetric factor = pack_lower_triangle(a.transposed());
  const Index failed_minor =
      factor_by_rows(a.rows(), factor, Array<double>(a.rows(), std::numeric_limits<double>::denorm_min()));
  for (Index i = 0; i < a.rows(); ++i) {
    for (Index j = i; j < a.rows(); ++j) a(i, j) = factor[packed_index(j, i)];
  }
  return failed_minor;
}

std::optional<Matrix> dpodi(const Matrix& r) {
  const Index n = r.cols();
  Matrix inverse(n, n);  // of R, built from the last row up
  for (Index i = n - 1; i >= 0; --i) {
    if (r(i, i) == 0) return std::nullopt;
    inverse(i, i) = 1;
    for (Index k = i + 1; k < n; ++k) daxpy(-r(i, k), inverse.row(k).subspan(k), inverse.row(i).subspan(k));
    dscal(1 / r(i, i), inverse.row(i));
  }
  return cross_product(inverse.transposed());
}

Determinant cholesky_determinant(const Matrix& r) {
  Determinant det;
  for (Index i = 0; i < r.cols(); ++i) {
    det.mantissa *= r(i, i) * r(i, i);
    if (det.mantissa == 0 || !std::isfinite(det.mantissa)) break;
    for (; det.mantissa < 1; --det.exponent) det.mantissa *= 10;
    for (; det.mantissa >= 10; ++det.exponent) det.mantissa /= 10;
  }
  return det;
}

Index syminv(Index n, std::span<double> a, std::span<const double> sums) {
  Array<double> diagonal(n);
  for (Index j = 0; j < n; ++j) diagonal[j] = a[packed_index(j, j)];

  Index rank = 0;
  for (Index j = 0; j < n; ++j) {
    if (is_safe_pivot(a, j, diagonal, sums.empty() ? 0 : EPSI2 * sums[j])) {
      sweep(n, a, j);
      ++rank;
    } else {
      for (Index m = 0; m < n; ++m) a[packed_index(j, m)] = 0;
    }
  }
  return rank;
}

Index syminv(Matrix& a, std::span<const double> sums) {
  PackedSymmetric packed = pack_lower_triangle(a);
  const Index rank = syminv(a.rows(), packed, sums);
  a = unpack_symmetric(a.rows(), packed);
  return rank;
}

}  // namespace zub
