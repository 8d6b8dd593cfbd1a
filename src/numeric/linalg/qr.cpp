/*
 * A matrix is reduced to triangular form by one reflection per step, and least-squares fits are
 * read off the result. Columns of X are held as rows, so each reflection works on contiguous
 * elements. A finished row keeps both its part of R and the tail of its reflection's vector, which
 * the later products with Q read back together with `reflections`.
 */
#include "numeric/linalg/qr.h"

#include <cmath>
#include <numeric>

#include "base/constants.h"
#include "numeric/linalg/triangular.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

/// The norm of what is left of a column below the rows that are finished.
struct RemainingNorm {
  double value = 0;
  double last_computed = 0;

  void compute(std::span<const double> rest) { value = last_computed = dnrm2(rest); }

  /// Takes element `row` out of the norm, and computes it anew when half of its digits have cancelled.
  void downdate(std::span<const double> column, Index row) {
    // Without pivoting this keeps the norms at 0, where the division below would give NaN or
    // infinity.
    if (value == 0) return;
    const double share = column[row] / value;
    // Rounding can lift the share just above 1, hence the bound. For (3, 4) the norm 5 and the
    // share 0.6 leave 5 * 0.8 = 4.
    value *= std::sqrt(std::max(0.0, 1 - share * share));
    const double left = value / last_computed;
    if (left * left <= EPSI1) compute(column.subspan(row + 1));
  }

  bool operator<(const RemainingNorm& other) const { return value < other.value; }
};

}  // namespace

Matrix QrDecomposition::r() const {
  const Index p = columns.rows();
  Matrix result(p, p);
  for (Index j = 0; j < p; ++j) {
    for (Index i = 0; i <= j && i < columns.cols(); ++i) result(i, j) = columns(j, i);
  }
  return result;
}

void QrDecomposition::apply_q(std::span<double> y) const {
  // Q is the product of the reflections in ascending order, so the last acts first. Each is its
  // own inverse, so Q' takes them the other way round.
  for (Index j = std::ssize(reflections) - 1; j >= 0; --j) reflections[j].apply(columns.row(j), y);
}

void QrDecomposition::apply_qt(std::span<double> y) const {
  for (Index j = 0; j < std::ssize(reflections); ++j) reflections[j].apply(columns.row(j), y);
}

QrDecomposition dqrdc(const Matrix& x, ColumnPivoting pivoting) {
  return qr_of_columns(x.transposed(), pivoting);
}

QrDecomposition qr_of_columns(Matrix columns, ColumnPivoting pivoting) {
  const Index p = columns.rows();
  Array<Reflection> reflections(std::min(p, columns.cols()));
  Array<Index> jpvt(p);
  std::iota(jpvt.begin(), jpvt.end(), 0);

  Array<RemainingNorm> norms(p);  // without pivoting they all stay 0, and no column moves
  if (pivoting == ColumnPivoting::by_norm) {
    for (Index j = 0; j < p; ++j) norms[j].compute(columns.row(j));
  }

  for (Index l = 0; l < std::ssize(reflections); ++l) {
    // Of equal norms the first is found, so norms that are all 0 give `l` itself.
    const Index largest = std::max_element(norms.begin() + l, norms.end()) - norms.begin();
    if (largest != l) {
      dswap(columns.row(l), columns.row(largest));
      std::swap(norms[l], norms[largest]);
      std::swap(jpvt[l], jpvt[largest]);
    }
    reflections[l] = lhh12(columns.row(l), l, l + 1);
    for (Index j = l + 1; j < p; ++j) {
      reflections[l].apply(columns.row(l), columns.row(j));
      norms[j].downdate(columns.row(j), l);
    }
  }
  return {std::move(columns), std::move(reflections), std::move(jpvt)};
}

std::optional<QrSolution> dqrsl(const QrDecomposition& qr, Index k, std::span<const double> y) {
  QrSolution fit{.rsd = Array<double>(y.begin(), y.end()), .xb = Array<double>(y.size())};
  qr.apply_qt(fit.rsd);
  // `xb` starts as zeros, so the swap splits Q'y: its first k elements go to `xb` and leave zeros
  // in `rsd`. Multiplied by Q, the two parts add up to y.
  dswap(std::span(fit.rsd).first(k), fit.xb);
  fit.b.assign(fit.xb.begin(), fit.xb.begin() + k);
  // The rows hold R', so the transposed lower triangle is R.
  if (dtrsl(qr.columns, Triangle::lower, fit.b, Transpose::yes) != 0) return std::nullopt;
  qr.apply_q(fit.rsd);
  qr.apply_q(fit.xb);
  return fit;
}

}  // namespace zub
