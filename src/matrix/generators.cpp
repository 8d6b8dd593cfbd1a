// Matrices that are computed from scalars and from expressions.

#include "base/conversion.h"
#include "matrix/handlers.h"
#include "numeric/replication_design.h"
#include "store/matrices.h"

namespace zub::matrix {
namespace {

/// The end of each run of equal rows.
Array<Index> group_ends(const Matrix& a) {
  // Each end is one past the last row of its run, and only neighbouring rows are compared. Rows 1,
  // 1, 2, 1 give the ends 2, 3, 4: the last 1 forms a group of its own.
  Array<Index> ends;
  for (Index i = 1; i < a.rows(); ++i) {
    if (!std::equal(a.row(i).begin(), a.row(i).end(), a.row(i - 1).begin())) ends.push_back(i);
  }
  // The loop notes changes between rows only, so the last run is closed here.
  ends.push_back(a.rows());
  return ends;
}

}  // namespace

// The scalars are rows, columns and value, in this order: 2, 3, 5 makes a 2 by 3 matrix of fives.
Status m_mdefc(Call& call) {
  const auto scalars = call.scalars(3);
  std::optional<Matrix> a = scalars ? allocate_matrix((*scalars)[0], (*scalars)[1]) : std::nullopt;
  if (!a) return Status::failed;
  a->fill((*scalars)[2]);
  return call.store(std::move(*a));
}

Status m_mdefi(Call& call) {
  const auto scalars = call.scalars(2);
  std::optional<Matrix> a = scalars ? allocate_matrix((*scalars)[0], (*scalars)[1]) : std::nullopt;
  if (!a) return Status::failed;
  // Stopping at the shorter side allows shapes that are not square; a 2 by 3 matrix gets two ones.
  for (Index i = 0; i < std::min(a->rows(), a->cols()); ++i) (*a)(i, i) = 1;
  return call.store(std::move(*a));
}

Status m_num(Call& call) {
  const auto scalars = call.scalars(3);
  std::optional<Matrix> a = scalars ? allocate_matrix((*scalars)[2], 1) : std::nullopt;
  if (!a) return Status::failed;
  const double start = (*scalars)[0];
  const double step = (*scalars)[1];
  // Multiplying by i, rather than adding the step again and again, keeps rounding errors from
  // piling up. Start 1, step 0.5 and count 4 give 1, 1.5, 2, 2.5.
  for (Index i = 0; i < a->rows(); ++i) (*a)(i, 0) = start + step * static_cast<double>(i);
  return call.store(std::move(*a));
}

Status m_brr(Call& call) {
  const auto scalars = call.scalars(2);
  if (!scalars) return Status::failed;
  const int strata = saturated_int((*scalars)[0]);
  const int secu = saturated_int((*scalars)[1]);
  // Printed before the design is sought, so the numbers appear even if brr_gen finds none.
  printf2("Number of strata: %d, secu: %d\n", strata, secu);
  const std::optional<ReplicationDesign> design = brr_gen(strata, secu);
  Matrix* units = design ? call.result(design->rows(), design->cols()) : nullptr;
  if (!units) return Status::failed;
  std::copy(design->values().begin(), design->values().end(), units->values().begin());
  return Status::ok;
}

Status m_expr(Call& call) {
  Scanner& scan = call.scan();
  std::optional<std::string_view> selection;
  // An optional selection in angle brackets may precede the expression. It must be followed by a
  // comma, which is consumed together with the closing bracket.
  if (scan.accept('<')) {
    selection = scan.take_until(">");
    if (!scan.accept(">,")) return mat_err(MatrixError::syntax);
  }
  std::optional<OperandList> value = n_mexpr(scan, 1, Intervals::refused, selection);
  return value ? call.store(std::move((*value)[0].MX)) : Status::failed;
}

Status m_expr1(Call& call) {
  const std::optional<MatrixOperand> groups = call.operand();
  if (!groups || failed(m_check1(call.scan()))) return Status::failed;
  // The expression is compiled once from its text and evaluated later for the groups, which are
  // runs of equal rows in the first operand.
  const std::optional<ExprCode> code = get_mexpr(call.scan().skip_expr());
  if (!code) return Status::failed;
  // The rows that the expression refers to must exist in the grouping matrix, whose last group end
  // is its number of rows.
  if (code->MatExprRow > groups->rows()) return mat_err(MatrixError::dimensions);
  std::optional<Matrix> value = eval_mexpr_by_groups(*code, group_ends(groups->MX));
  return value ? call.store(std::move(*value)) : Status::failed;
}

// Changes an existing matrix in place instead of creating a result. The matrix is opened for
// modification only after the whole text has been read, so a syntax error leaves it as it was.
Status m_setv(Call& call) {
  Scanner& scan = call.scan();
  const auto value = call.scalars(1);
  if (!value || failed(m_check1(scan))) return Status::failed;
  const std::optional<std::string_view> name = require_mname(scan);
  const std::optional<MatrixId> id = name ? require_matrix(*name) : std::nullopt;
  if (!id) return Status::failed;

  if (!scan.accept('(')) return mat_err(MatrixError::syntax);
  const std::optional<OperandList> indices = n_mexpr(scan, 2);
  if (!indices) return Status::failed;
  if (indices->rows > 1 || indices->cols > 1) return mat_err(MatrixError::not_scalar);
  // One bracket closes the indices and the other the command; nothing may follow.
  if (scan.rest() != "))") return mat_err(MatrixError::syntax);

  Matrix& a = modify_matrix(*id);
  const int i = saturated_int((*indices)[0].MX(0, 0));
  const int j = saturated_int((*indices)[1].MX(0, 0));
  // Indices count from 1 for the user and from 0 in storage, so (2,3) addresses a(1,2).
  if (i < 1 || i > a.rows() || j < 1 || j > a.cols()) return mat_err(MatrixError::matrix_indices);
  a(i - 1, j - 1) = value->front();
  return Status::ok;
}

}  // namespace zub::matrix
