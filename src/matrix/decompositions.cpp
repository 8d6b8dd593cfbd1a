// Factors, inverses, singular values and eigenvalues.

#include "matrix/handlers.h"
#include "numeric/linalg/cholesky.h"
#include "numeric/linalg/general_eigen.h"
#include "numeric/linalg/svd.h"
#include "numeric/linalg/symmetric_eigen.h"

namespace zub::matrix {
namespace {

// Elements are copied in storage order, so the same loop serves a column of eigenvalues and a
// whole matrix of eigenvectors. Both targets must already have as many elements as `values`; 3-2i
// leaves 3 in one and -2 in the other at the same position.
void split_complex(std::span<const Complex> values, Matrix& real, Matrix& imaginary) {
  for (Index k = 0; k < std::ssize(values); ++k) {
    real.values()[k] = values[k].real();
    imaginary.values()[k] = values[k].imag();
  }
}

}  // namespace

Failure no_eigenvalues() { return mat_err("Error: no success in calculating eigenvalues.\n"); }

Status m_chol(Call& call) {
  const std::optional<MatrixOperand> a = call.operand(Shape::square);
  Matrix* factor = a ? call.result(a->rows(), a->rows()) : nullptr;
  if (!factor) return Status::failed;
  // The factorisation runs in place on the packed triangle, and the result is filled only once
  // decomp has returned 0. After a failure the new matrix therefore exists but still holds zeros.
  PackedSymmetric packed = pack_lower_triangle(a->MX);
  if (decomp(a->rows(), packed) != 0) return mat_err("Error: %s is not positive definite.\n", a->MXName);
  *factor = unpack_lower_triangle(a->rows(), packed);
  return Status::ok;
}

Status m_invs(Call& call) {
  std::optional<MatrixOperand> a = call.operand(Shape::square);
  Matrix* inverse = a ? call.result(a->rows(), a->rows()) : nullptr;
  if (!inverse) return Status::failed;
  // syminv also works in place: it overwrites the operand's matrix, which is then moved into the
  // result, and returns the rank.
  const Index rank = syminv(a->MX);
  *inverse = std::move(a->MX);
  // The size comes from the result because the operand's matrix has been moved away. A rank below
  // it fails the command, yet the result keeps what syminv left there.
  if (rank < inverse->rows()) return mat_err("%s not positive definite.\n", a->MXName);
  return Status::ok;
}

Status m_ginv(Call& call) {
  const std::optional<MatrixOperand> a = call.operand(Shape::tall);
  // The inverse has the transposed shape: a 5 by 3 operand gives a 3 by 5 result.
  Matrix* inverse = a ? call.result(a->cols(), a->rows()) : nullptr;
  if (!inverse) return Status::failed;
  std::optional<GeneralisedInverse> found = ginv(a->MX);
  if (!found) return no_eigenvalues();
  *inverse = std::move(found->inverse);
  // A rank below the number of columns is no error here; it is only printed.
  printf2("Pseudorank of %s: %d\n", a->MXName, found->rank);
  return Status::ok;
}

Status m_svd(Call& call) {
  const std::optional<MatrixOperand> a = call.operand(Shape::tall);
  // There is one singular value to each column, so a 5 by 3 operand gives a 3 by 1 result.
  Matrix* values = a ? call.result(a->cols(), 1) : nullptr;
  if (!values) return Status::failed;
  const std::optional<SingularValueDecomposition> svd = svdecomp(a->MX, SingularVectors::none);
  if (!svd) return no_eigenvalues();
  values->set_column(0, svd->w);
  return Status::ok;
}

Status m_svd1(Call& call) {
  const std::optional<MatrixOperand> a = call.operand(Shape::tall);
  if (!a) return Status::failed;
  // The order of the sizes must match the names unpacked below and the order in which the user
  // lists the results. For a 5 by 3 operand they are 3 by 1, 5 by 3 and 3 by 3.
  const auto results = call.results({{a->cols(), 1}, {a->rows(), a->cols()}, {a->cols(), a->cols()}});
  if (!results) return Status::failed;
  const auto [w, u, v] = *results;
  std::optional<SingularValueDecomposition> svd = svdecomp(a->MX);
  if (!svd) return no_eigenvalues();
  w->set_column(0, svd->w);
  *u = std::move(svd->u);
  *v = std::move(svd->v);
  return Status::ok;
}

Status m_mevs(Call& call) {
  std::optional<MatrixOperand> a = call.operand(Shape::square);
  if (!a) return Status::failed;
  const auto results = call.results({{a->rows(), 1}, {a->rows(), a->rows()}});
  if (!results) return Status::failed;
  const auto [values, vectors] = *results;
  // The operand's matrix is given up here, so its size had to be read for the results beforehand.
  std::optional<SymmetricEigensystem> system = evecf(std::move(a->MX));
  if (!system) return no_eigenvalues();
  values->set_column(0, system->values);
  *vectors = std::move(system->vectors);
  return Status::ok;
}

Status m_mev(Call& call) {
  std::optional<MatrixOperand> a = call.operand(Shape::square);
  if (!a) return Status::failed;
  const Index n = a->rows();
  const auto results = call.results({{n, 1}, {n, 1}, {n, n}, {n, n}});
  if (!results) return Status::failed;
  const auto [wr, wi, zr, zi] = *results;
  const EigenResult found = eigen1(std::move(a->MX));
  // Both parts are stored before the code is tested, so after a failure the results hold what
  // eigen1 returned, although the command reports an error.
  split_complex(found.system.values, *wr, *wi);
  split_complex(found.system.vectors.values(), *zr, *zi);
  if (found.code != EigenCode::solved) {
    return mat_err("Error: no success in eigenvalue/vector calculations.\n");
  }
  return Status::ok;
}

}  // namespace zub::matrix
