/*
 * Rows are read in storage order to form sums, and each later step builds on the one before: sums
 * give means, means give centred columns, and these are then scaled.
 */
#include "numeric/linalg/margins.h"

#include <numeric>

#include "numeric/linalg/vectors.h"

namespace zub {

Array<double> row_sums(const Matrix& a) {
  Array<double> sums(a.rows());
  for (Index i = 0; i < a.rows(); ++i) sums[i] = std::accumulate(a.row(i).begin(), a.row(i).end(), 0.0);
  return sums;
}

Array<double> column_sums(const Matrix& a) {
  Array<double> sums(a.cols());
  for (Index i = 0; i < a.rows(); ++i) daxpy(1, a.row(i), sums);
  return sums;
}

Array<double> column_means(const Matrix& a) {
  const auto rows = static_cast<double>(a.rows());
  Array<double> means = column_sums(a);
  for (double& mean : means) mean /= rows;

  Array<double> errors(a.cols());  // a second pass takes back the rounding errors of the first
  for (Index i = 0; i < a.rows(); ++i) {
    for (Index j = 0; j < a.cols(); ++j) errors[j] += a(i, j) - means[j];
  }
  daxpy(1 / rows, errors, means);
  return means;
}

Matrix centred_columns(Matrix a) {
  const Array<double> means = column_means(a);
  for (Index i = 0; i < a.rows(); ++i) daxpy(-1, means, a.row(i));
  return a;
}

Matrix standardised_columns(Matrix a, double divisor) {
  a = centred_columns(std::move(a));
  Array<double> deviations(a.cols());
  // With divisor 1 the column (1, 3), centred to (-1, 1), gets the deviation sqrt(2) and ends with
  // squares that sum to 1.
  for (Index j = 0; j < a.cols(); ++j) deviations[j] = dnrm2(a.column(j)) / std::sqrt(divisor);
  for (Index i = 0; i < a.rows(); ++i) {
    for (Index j = 0; j < a.cols(); ++j) {
      // A deviation of 0 would give 0/0. One row with divisor 0 makes the deviation NaN, which
      // fails this test too.
      if (deviations[j] > 0) a(i, j) /= deviations[j];
    }
  }
  return a;
}

}  // namespace zub
