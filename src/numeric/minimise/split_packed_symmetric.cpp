/*
 * Converts between a square matrix and its split storage, and scales the latter in place.
 */
#include "numeric/minimise/split_packed_symmetric.h"

namespace zub {

SplitPackedSymmetric SplitPackedSymmetric::from_lower_triangle(const Matrix& square) {
  SplitPackedSymmetric result(square.rows());
  for (Index i = 0; i < square.rows(); ++i) {
    // Nothing above the diagonal is read, so the upper triangle of `square` may hold anything;
    // order 3 takes 6 elements.
    for (Index j = 0; j <= i; ++j) result(i, j) = square(i, j);
  }
  return result;
}

Matrix SplitPackedSymmetric::full() const {
  Matrix square(order(), order());
  for (Index i = 0; i < order(); ++i) {
    for (Index j = 0; j < order(); ++j) square(i, j) = (*this)(i, j);
  }
  return square;
}

void SplitPackedSymmetric::scale(double factor) {
  for (double& element : Diag) element *= factor;
  for (double& element : Hess) element *= factor;
}

}  // namespace zub
