/*
 * Extends a column-pivoted QR decomposition to a complete orthogonal one and uses it for least
 * squares, covariances and changes of coordinates. The constructor fixes the pseudorank and
 * reduces the leading rows of R to a triangle; the other methods only read these factors.
 * Solutions and covariances pass through from_standard_coordinates, while standard_form carries
 * linear forms the opposite way.
 */
#include "numeric/linalg/least_squares.h"

#include <cmath>

#include "base/constants.h"
#include "numeric/linalg/products.h"
#include "numeric/linalg/triangular.h"
#include "numeric/linalg/vectors.h"

namespace zub {

CompleteOrthogonalFactors::CompleteOrthogonalFactors(QrDecomposition qr, double tau) : qr_(std::move(qr)) {
  const Index n = qr_.columns.rows();
  Index rank = 0;  // a pivot that is not a number counts, so that it shows in the solution
  while (rank < std::ssize(qr_.reflections) && !(std::abs(qr_.columns(rank, rank)) <= tau)) ++rank;

  triangle_ = Matrix(rank, n);
  for (Index i = 0; i < rank; ++i) {
    // `columns` holds the factored matrix by columns, one to a row, so R(i, j) is read at (j, i).
    for (Index j = i; j < n; ++j) triangle_(i, j) = qr_.columns(j, i);
  }
  row_reflections_.resize(rank);
  // Going upward keeps the zeros already made: the reflection of row i changes only column i and
  // those from `rank` on, where the finished rows below are 0.
  for (Index i = rank - 1; i >= 0; --i) {
    row_reflections_[i] = lhh12(triangle_.row(i), i, rank);
    for (Index above = 0; above < i; ++above) {
      row_reflections_[i].apply(triangle_.row(i), triangle_.row(above));
    }
  }
}

LeastSquaresFit CompleteOrthogonalFactors::solve(std::span<const double> b) const {
  Array<double> rotated(b.begin(), b.end());
  qr_.apply_qt(rotated);
  Array<double> y(triangle_.cols());
  dcopy(std::span(rotated).first(rank()), y);
  // The zeros left in y beyond the rank make x the shortest solution. No x can reduce the part of
  // Q'b beyond the rank, so its length is the residual norm.
  return {.x = from_standard_coordinates(std::move(y)), .rnorm = dnrm2(std::span(rotated).subspan(rank()))};
}

Matrix CompleteOrthogonalFactors::solve(const Matrix& b) const {
  Matrix x(triangle_.cols(), b.cols());
  for (Index k = 0; k < b.cols(); ++k) x.set_column(k, solve(b.column(k)).x);
  return x;
}

Matrix CompleteOrthogonalFactors::unscaled_covariance() const {
  // The elements of w are uncorrelated with variance 1, and x is linear in them.
  Matrix effects(rank(), triangle_.cols());
  for (Index k = 0; k < rank(); ++k) {
    Array<double> unit(triangle_.cols());
    unit[k] = 1;
    dcopy(from_standard_coordinates(std::move(unit)), effects.row(k));
  }
  return cross_product(effects);
}

Array<double> CompleteOrthogonalFactors::from_standard_coordinates(Array<double> y) const {
  dtrsl(triangle_, Triangle::upper, std::span(y).first(rank()));
  // The constructor's reflections run here in reverse order, which undoes them because each is its
  // own inverse.
  for (Index i = 0; i < rank(); ++i) row_reflections_[i].apply(triangle_.row(i), y);
  Array<double> x(y.size());
  // With jpvt = (2, 0, 1), y[0] goes to x[2]; standard_form gathers by the same indices.
  for (Index j = 0; j < std::ssize(y); ++j) x[qr_.jpvt[j]] = y[j];
  return x;
}

Array<double> CompleteOrthogonalFactors::standard_form(std::span<const double> g) const {
  Array<double> form(g.size());
  for (Index j = 0; j < std::ssize(g); ++j) form[j] = g[qr_.jpvt[j]];
  for (Index i = rank() - 1; i >= 0; --i) row_reflections_[i].apply(triangle_.row(i), form);

  const std::span<double> null_part = std::span(form).subspan(rank());
  const double length = dnrm2(g);
  if (dnrm2(null_part) <= EPSI1 * length) dclear(null_part);
  for (double& element : null_part) {
    if (std::abs(element) <= EPSI2 * length) element = 0;
  }
  // The leading part of y is T^-1 w, so the coefficients of w come from a solve with T transposed.
  dtrsl(triangle_, Triangle::upper, std::span(form).first(rank()), Transpose::yes);
  return form;
}

CompleteOrthogonalFactors lhhfti(const Matrix& a, double tau) {
  return {dqrdc(a, ColumnPivoting::by_norm), tau};
}

}  // namespace zub
