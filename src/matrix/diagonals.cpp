// Diagonals and diagonal matrices.

#include <cmath>
#include <numeric>

#include "base/constants.h"
#include "matrix/handlers.h"
#include "numeric/linalg/margins.h"

namespace zub::matrix {
namespace {

// A matrix that is not square has a diagonal as long as its shorter side: for 2 by 3 these are the
// elements (0,0) and (1,1).
Array<double> diagonal_of(const Matrix& a) {
  Array<double> diagonal(std::min(a.rows(), a.cols()));
  for (Index i = 0; i < std::ssize(diagonal); ++i) diagonal[i] = a(i, i);
  return diagonal;
}

// The result starts as zeros, so writing the n diagonal elements completes the n by n matrix.
Status store_diagonal_matrix(Call& call, std::span<const double> diagonal) {
  Matrix* result = call.result(std::ssize(diagonal), std::ssize(diagonal));
  if (!result) return Status::failed;
  for (Index i = 0; i < result->rows(); ++i) (*result)(i, i) = diagonal[i];
  return Status::ok;
}

enum class Root { plain, reciprocal };

// Takes the diagonal alone and ignores the other elements of the operand. An element 4 becomes 2
// as a plain root and 0.5 as a reciprocal. The result is created first, so an error in a later row
// leaves the earlier roots in it.
Status diagonal_roots(Call& call, Root kind) {
  const std::optional<MatrixOperand> a = call.operand(Shape::square);
  Matrix* roots = a ? call.result(a->rows(), a->rows()) : nullptr;
  if (!roots) return Status::failed;
  for (Index i = 0; i < a->rows(); ++i) {
    // Tested before the root is taken, since std::sqrt of a negative number gives NaN.
    if (a->MX(i, i) < 0) return mat_err("Error: negative diagonal element in %s.\n", a->MXName);
    const double root = std::sqrt(a->MX(i, i));
    // The limit applies to the root, not to the element, and only where a division follows. A
    // plain root of 0 is accepted and stored as 0.
    if (kind == Root::reciprocal && root <= EPSI) {
      return mat_err("Error: (almost) zero diagonal element in %s.\n", a->MXName);
    }
    (*roots)(i, i) = kind == Root::plain ? root : 1 / root;
  }
  return Status::ok;
}

}  // namespace

Status m_diag(Call& call) {
  const std::optional<MatrixOperand> x = call.operand(Shape::column);
  return x ? store_diagonal_matrix(call, x->MX.values()) : Status::failed;
}

Status m_diagd(Call& call) {
  const std::optional<MatrixOperand> a = call.operand();
  return a ? call.store(Matrix::column_vector(diagonal_of(a->MX))) : Status::failed;
}

// The order of the result is the number of rows: (1,2,3) over (4,5,6) gives a 2 by 2 matrix with 6
// and 15, where m_dcol gives a 3 by 3 one with 5, 7 and 9.
Status m_drow(Call& call) {
  const std::optional<MatrixOperand> a = call.operand();
  return a ? store_diagonal_matrix(call, row_sums(a->MX)) : Status::failed;
}

Status m_dcol(Call& call) {
  const std::optional<MatrixOperand> a = call.operand();
  return a ? store_diagonal_matrix(call, column_sums(a->MX)) : Status::failed;
}

// The operand need not be square; the sum then runs over the shorter side.
Status m_trace(Call& call) {
  const std::optional<MatrixOperand> a = call.operand();
  if (!a) return Status::failed;
  const Array<double> diagonal = diagonal_of(a->MX);
  return call.store(Matrix(1, 1, std::accumulate(diagonal.begin(), diagonal.end(), 0.0)));
}

Status m_invd(Call& call) {
  const std::optional<MatrixOperand> a = call.operand();
  Matrix* inverse = a ? call.result(a->rows(), a->cols()) : nullptr;
  if (!inverse) return Status::failed;
  for (Index i = 0; i < std::min(a->rows(), a->cols()); ++i) {
    // A zero on the diagonal stays 0 instead of becoming infinite: 2, 0, 4 turn into 0.5, 0, 0.25.
    // Elements off the diagonal are not carried over.
    if (a->MX(i, i) != 0) (*inverse)(i, i) = 1 / a->MX(i, i);
  }
  return Status::ok;
}

Status m_sqrt(Call& call) { return diagonal_roots(call, Root::plain); }
Status m_sqrti(Call& call) { return diagonal_roots(call, Root::reciprocal); }

}  // namespace zub::matrix
