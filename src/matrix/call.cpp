/*
 * Reads the operands and result names of a matrix command and stores its results. Operands and
 * names are taken from one scanner that only moves forward, so a handler must ask for them in the
 * order in which they are written, operands first. Operands are checked for shape, and for finite
 * values if the call wants that, before the handler gets them. Failure travels back as an empty
 * optional, a null pointer or `Status::failed`, and the handler has to stop there.
 */
#include "matrix/call.h"

#include <algorithm>

#include "command/finite_values.h"
#include "numeric/linalg/vectors.h"
#include "store/matrices.h"

namespace zub::matrix {
namespace {

// `Shape::any` matches no test and passes. `Shape::tall` admits square matrices: 3 x 3 passes, 2 x
// 3 is refused.
Status check_shape(const MatrixOperand& a, Shape shape) {
  if (shape == Shape::square && a.rows() != a.cols()) return mat_err(MatrixError::not_square);
  if (shape == Shape::tall && a.rows() < a.cols()) return mat_err(MatrixError::dimensions);
  if (shape == Shape::column && a.cols() != 1) return mat_err(MatrixError::not_column_vector);
  if (shape == Shape::scalar && a.MX.size() != 1) return mat_err(MatrixError::not_scalar);
  return Status::ok;
}

}  // namespace

// Looks at both `MX` and `MX1`, and calls `m_cmdmsg` only once a value is known to be refused. The
// inner calls need `zub::`, since the plain name would find this function, which hides the other.
Status refuse_nonfinite(const MatrixOperand& a) {
  if (all_finite(a.MX.values()) && all_finite(a.MX1.values())) return Status::ok;
  m_cmdmsg();
  const std::string holder = "matrix " + a.MXName;
  if (failed(zub::refuse_nonfinite(holder, a.MX.values()))) return Status::failed;
  return zub::refuse_nonfinite(holder, a.MX1.values());
}

std::optional<OperandList> Call::operands(int count, Shape shape) {
  // `m_check1` runs before each list of operands but the first. The exchange clears the flag at
  // the first call, even if reading then fails.
  if (!std::exchange(first_item_, false) && failed(m_check1(scan_))) return std::nullopt;
  std::optional<OperandList> list = n_mexpr(scan_, count);
  if (!list) return std::nullopt;
  for (const MatrixOperand& a : list->operands) {
    // Shape comes first, so a matrix that is both misshapen and not finite is refused for its
    // shape.
    if (failed(check_shape(a, shape)) || (values_ == Values::finite && failed(refuse_nonfinite(a))))
      return std::nullopt;
  }
  return list;
}

std::optional<MatrixOperand> Call::operand(Shape shape) {
  std::optional<OperandList> list = operands(1, shape);
  if (!list) return std::nullopt;
  return std::move((*list)[0]);
}

std::optional<std::vector<double>> Call::scalars(int count) {
  const std::optional<OperandList> list = operands(count, Shape::scalar);
  if (!list) return std::nullopt;
  std::vector<double> values;
  // `Shape::scalar` has let only matrices of one element through, so element (0, 0) exists.
  for (const MatrixOperand& scalar : list->operands) values.push_back(scalar.MX(0, 0));
  return values;
}

// Looks ahead on a copy, so `scan_` stays put. An item counts as an operand only if a comma
// follows it, as the last item is the result: at ",B,R)" the answer is true, at ",R)" false.
bool Call::has_further_operand() const {
  Scanner ahead = scan_;
  if (!ahead.accept(',')) return false;
  ahead.skip_expr();
  return ahead.peek() == ',';
}

std::optional<std::vector<std::string_view>> Call::result_names(std::size_t count) {
  std::vector<std::string_view> names;
  while (names.size() < count) {
    if (failed(m_check1(scan_))) return std::nullopt;
    const std::optional<std::string_view> name = require_mname(scan_);
    if (!name) return std::nullopt;
    // Two results can't both be kept under one name, so R,R is refused before either is created.
    if (std::find(names.begin(), names.end(), *name) != names.end()) return mat_err(MatrixError::same_names);
    names.push_back(*name);
  }
  if (failed(m_check2(scan_))) return std::nullopt;
  return names;
}

// `created` needs room for as many pointers as there are sizes. All names are read and checked
// before the first matrix is made, so a faulty name leaves the store untouched.
Status Call::create_results(std::span<const Size> sizes, std::span<Matrix*> created) {
  const auto names = result_names(sizes.size());
  if (!names) return Status::failed;
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    created[k] = create((*names)[k], sizes[k]);
    if (!created[k]) return Status::failed;
  }
  return Status::ok;
}

Matrix* Call::result(Index rows, Index cols) {
  const auto created = results({{rows, cols}});
  return created ? created->front() : nullptr;
}

// Here the values are computed before the name is read, unlike in `result`, so a faulty name shows
// up only after the work is done.
Status Call::store(Matrix values) {
  const auto names = result_names(1);
  return names && create(names->front(), std::move(values)) ? Status::ok : Status::failed;
}

Matrix* Call::create(std::string_view name, Matrix values) {
  const std::optional<MatrixId> id = mat_newmat(name, std::move(values), text_);
  return id ? &modify_matrix(*id) : nullptr;
}

Matrix* Call::create(std::string_view name, Size size) {
  std::optional<Matrix> zeros =
      allocate_matrix(static_cast<double>(size.rows), static_cast<double>(size.cols));
  return zeros ? create(name, std::move(*zeros)) : nullptr;
}

// Combines from the left: A,B,C gives combine(combine(A, B), C). The order matters for products. A
// single operand is stored as it is.
Status fold_operands(Call& call, Matrix (*combine)(const Matrix&, const Matrix&)) {
  std::optional<MatrixOperand> running = call.operand();
  if (!running) return Status::failed;
  while (call.has_further_operand()) {
    const std::optional<MatrixOperand> next = call.operand();
    if (!next) return Status::failed;
    running->MX = combine(running->MX, next->MX);
  }
  return call.store(std::move(running->MX));
}

// Indices run over the new size and so go beyond `values`; `get_matval` has to supply those
// elements. Widening 2 x 1 to 2 x 3 asks it for (0, 2), for example.
Matrix recycled(const Matrix& values, Size size) {
  if (values.rows() == size.rows && values.cols() == size.cols) return values;
  Matrix result(size.rows, size.cols);
  for (Index i = 0; i < size.rows; ++i) {
    for (Index j = 0; j < size.cols; ++j) result(i, j) = get_matval(values, i, j);
  }
  return result;
}

}  // namespace zub::matrix
