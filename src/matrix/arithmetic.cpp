// Centring, scaling, products and norms.

#include <numeric>

#include "matrix/handlers.h"
#include "numeric/linalg/margins.h"
#include "numeric/linalg/products.h"
#include "numeric/linalg/vectors.h"

namespace zub::matrix {
namespace {

/// Runs a command word(A,R) with R = compute(A).
Status transform(Call& call, Shape shape, Matrix (*compute)(Matrix)) {
  // The operand is moved into `compute`, which takes its matrix by value and can work in place.
  // Nothing may use `a` after that.
  std::optional<MatrixOperand> a = call.operand(shape);
  return a ? call.store(compute(std::move(a->MX))) : Status::failed;
}

/// The same for a result that is one number.
Status summarise(Call& call, double (*compute)(const Matrix&)) {
  const std::optional<MatrixOperand> a = call.operand();
  return a ? call.store(Matrix(1, 1, compute(a->MX))) : Status::failed;
}

/// Columns with mean 0 and, unless they are constant, a mean square of 1.
Matrix standardised(Matrix a) {
  // The row count is read before `a` is moved away. Dividing by the rows, not by rows - 1, is what
  // makes the mean square 1.
  const auto rows = static_cast<double>(a.rows());
  return standardised_columns(std::move(a), rows);
}

/// The inner products of centred points whose distances are `d` (Torgerson, 1952).
Matrix double_centred(Matrix d) {
  // A distance of 3 becomes -4.5. Centring the columns, transposing and centring again removes the
  // row means too, and the last transposition restores the orientation.
  for (double& value : d.values()) value = -0.5 * value * value;
  return centred_columns(centred_columns(std::move(d)).transposed()).transposed();
}

// Divides each value by the sum of all: 1 and 3 become 0.25 and 0.75. A sum of 0, which 2 and -2
// have too, gives zeros instead of a division by zero.
Matrix shares(Matrix x) {
  const double sum = std::accumulate(x.values().begin(), x.values().end(), 0.0);
  for (double& value : x.values()) value = sum == 0 ? 0 : value / sum;
  return x;
}

/// A B, where the factor with the shorter inner dimension is repeated to match the other.
Matrix recycling_product(const Matrix& a, const Matrix& b) {
  // With A of 2 x 1 and B of 3 x 4, A is widened to 2 x 3 and the product is 2 x 4. In the
  // opposite case B gets more rows; equal dimensions need no copy.
  if (a.cols() < b.rows()) return matrix_product(recycled(a, {a.rows(), b.rows()}), b);
  if (a.cols() > b.rows()) return matrix_product(a, recycled(b, {a.cols(), b.cols()}));
  return matrix_product(a, b);
}

// Row i of the product takes row i / b.rows() of `a` and row i % b.rows() of `b`. For a `b` of 2 x
// 3, row 3 combines row 1 of each, and the block for j = 1 starts at column 3. `daxpy` adds to
// what is there, so `product` must come in filled with zeros.
void kronecker_product(const Matrix& a, const Matrix& b, Matrix& product) {
  for (Index i = 0; i < product.rows(); ++i) {
    for (Index j = 0; j < a.cols(); ++j) {
      daxpy(a(i / b.rows(), j), b.row(i % b.rows()), product.row(i).subspan(j * b.cols()));
    }
  }
}

}  // namespace

Status m_cent(Call& call) { return transform(call, Shape::any, centred_columns); }
Status m_stand(Call& call) { return transform(call, Shape::any, standardised); }
Status m_dcent(Call& call) { return transform(call, Shape::square, double_centred); }
Status m_scal1(Call& call) { return transform(call, Shape::column, shares); }

Status m_transp(Call& call) {
  return transform(call, Shape::any, [](Matrix a) { return a.transposed(); });
}

Status m_cross(Call& call) {
  const std::optional<MatrixOperand> a = call.operand();
  // The operand is read before the result's name, as both advance the same scanner. The result is
  // square, with a row and a column for each column of the operand.
  Matrix* product = a ? call.result(a->cols(), a->cols()) : nullptr;
  if (!product) return Status::failed;
  *product = cross_product(a->MX);
  return Status::ok;
}

// Multiplies from left to right, so A,B,C gives (A B) C; the recycling is decided anew at each
// step, from the running product.
Status m_mul(Call& call) { return fold_operands(call, recycling_product); }

Status m_mkp(Call& call) {
  const std::optional<OperandList> factors = call.operands(2);
  if (!factors) return Status::failed;
  const Matrix& a = (*factors)[0].MX;
  const Matrix& b = (*factors)[1].MX;
  // `result` hands out a matrix of zeros, on which the summing in `kronecker_product` relies.
  Matrix* product = call.result(a.rows() * b.rows(), a.cols() * b.cols());
  if (!product) return Status::failed;
  kronecker_product(a, b, *product);
  return Status::ok;
}

Status m_nrow(Call& call) {
  return summarise(call, [](const Matrix& a) { return static_cast<double>(a.rows()); });
}

Status m_ncol(Call& call) {
  return summarise(call, [](const Matrix& a) { return static_cast<double>(a.cols()); });
}

Status m_norm(Call& call) {
  return summarise(call, [](const Matrix& a) { return max_norm(a.values()); });
}

// The sum of the absolute values of all elements, not the largest column sum: for the rows 1 -2
// and 3 4 it is 10.
Status m_norm1(Call& call) {
  return summarise(call, [](const Matrix& a) { return dasum(a.values()); });
}

// The square root of the sum of squares over all elements, which for a matrix is the Frobenius
// norm and not the spectral one.
Status m_norm2(Call& call) {
  return summarise(call, [](const Matrix& a) { return dnrm2(a.values()); });
}

}  // namespace zub::matrix
