// Least squares under constraints, and linear programs.

#include "base/conversion.h"
#include "matrix/handlers.h"
#include "numeric/linalg/lsei.h"
#include "numeric/linalg/nonnegative.h"
#include "numeric/linear_program.h"

namespace zub::matrix {
namespace {

// Solves least squares problems under equality, inequality or sign constraints, and linear
// programs. Each handler reads its matrix first and then any counts that divide its rows or
// unknowns, so the order of these reads is the order of the arguments. The two forms of solve
// request the results, run the solver and turn a bad code into a message through report; m_mnls
// does these steps itself. As the results are requested before the solver runs, a request that
// fails costs no computation.
constexpr double lp_tolerance = 1e-8;

/// Reads equations with at least one coefficient each before the right-hand side.
std::optional<Matrix> read_system(Call& call) {
  std::optional<MatrixOperand> w = call.operand();
  if (!w) return std::nullopt;
  if (w->cols() < 2) return mat_err(MatrixError::dimensions);
  // Moves the matrix out of the local operand, so a large system is not copied.
  return std::move(w->MX);
}

/// Reads two counts that must not be negative.
std::optional<std::pair<Index, Index>> read_counts(Call& call) {
  const auto scalars = call.scalars(2);
  if (!scalars) return std::nullopt;
  const Index first = saturated_int((*scalars)[0]);
  const Index second = saturated_int((*scalars)[1]);
  if (first < 0 || second < 0) return mat_err(MatrixError::constraint_count);
  return std::pair(first, second);
}

Failure report(LseiCode code) {
  switch (code) {
    case LseiCode::contradictory_equalities: return mat_err("Equality constraints contradictory.\n");
    case LseiCode::incompatible_inequalities: return mat_err("Cannot satisfy inequality constraints.\n");
    case LseiCode::contradictory_and_incompatible:
      return mat_err("Cannot satisfy equality and inequality constraints.\n");
    // Codes without a text of their own are shown by number.
    default: return mat_err("Undefined error (%d).\n", static_cast<int>(code));
  }
}

Failure report(LpCode code) {
  switch (code) {
    case LpCode::no_solution: return mat_err("No solution.\n");
    case LpCode::dual_unbounded: return mat_err("No solution. Dual objective function is unbounded.\n");
    case LpCode::primal_unbounded: return mat_err("No solution. Primal objective function is unbounded.\n");
    default: return mat_err("Error (%d).\n", static_cast<int>(code));
  }
}

Status solve(Call& call, const LseiSystem& system) {
  Matrix* x = call.result(system.n(), 1);
  if (!x) return Status::failed;
  const LseiSolution solution = lsei(system);
  // The vector is stored before the code is examined, so after a failure the result holds whatever
  // x the solver returned. The linear programs below store theirs only when the code is optimal.
  x->set_column(0, solution.x);
  if (solution.code != LseiCode::solved) return report(solution.code);
  printf2("Rank of left-hand side: %d\nNorm of residuals: %s\n", solution.kranka, PMATFmtS(solution.rnorml));
  return Status::ok;
}

/// Reads the objective function and at least one constraint.
std::optional<LpTableau> read_program(Call& call) {
  std::optional<Matrix> rows = read_system(call);
  if (!rows) return std::nullopt;
  if (rows->rows() < 2) return mat_err(MatrixError::dimensions);
  return LpTableau{std::move(*rows)};
}

Status solve(Call& call, const LpTableau& program) {
  // One x for each coefficient column and one y for each constraint; the right-hand side and the
  // objective row do not count. A tableau of 3 rows and 4 columns gives 3 and 2 elements.
  const auto results = call.results({{program.rows.cols() - 1, 1}, {program.rows.rows() - 1, 1}});
  if (!results) return Status::failed;
  const auto [x, y] = *results;
  const LpSolution solution = lpf1(program, lp_tolerance);
  if (solution.code != LpCode::optimal) return report(solution.code);
  x->set_column(0, solution.x);
  y->set_column(0, solution.y);
  printf2("Value is: %s\n", PMATFmtS(solution.value));
  return Status::ok;
}

}  // namespace

Status m_mls(Call& call) {
  std::optional<Matrix> w = read_system(call);
  return w ? solve(call, LseiSystem{std::move(*w)}) : Status::failed;
}

Status m_mlse(Call& call) {
  std::optional<Matrix> w = read_system(call);
  if (!w) return Status::failed;
  // Read before the move: the initializers run in order, so `w` would already be emptied when .me
  // is set. All rows are equalities here.
  const Index rows = w->rows();
  return solve(call, LseiSystem{.w = std::move(*w), .me = rows});
}

Status m_mlsi(Call& call) {
  std::optional<Matrix> w = read_system(call);
  if (!w) return Status::failed;
  const Index rows = w->rows();
  // All rows are inequalities here, none is left to be fitted.
  return solve(call, LseiSystem{.w = std::move(*w), .mg = rows});
}

Status m_mlsei(Call& call) {
  std::optional<Matrix> w = read_system(call);
  const auto counts = w ? read_counts(call) : std::nullopt;
  if (!counts) return Status::failed;
  const auto [me, mg] = *counts;
  // Rows that are in neither count are the ones fitted by least squares: of 5 rows with me = 1 and
  // mg = 3, one remains. A sum equal to the number of rows is allowed.
  if (me + mg > w->rows()) return mat_err(MatrixError::constraint_count);
  return solve(call, LseiSystem{std::move(*w), me, mg});
}

Status m_mnls(Call& call) {
  const std::optional<Matrix> w = read_system(call);
  const auto counts = w ? read_counts(call) : std::nullopt;
  if (!counts) return Status::failed;
  const auto [me, free] = *counts;
  if (me > w->rows()) return mat_err(MatrixError::constraint_count);
  Matrix* x = call.result(w->cols() - 1, 1);
  if (!x) return Status::failed;

  // A count of free unknowns above their number is cut down and not refused: with 4 columns there
  // are 3 unknowns, and free = 5 becomes 3.
  const NonnegativeSolution solution = wnnls(*w, me, std::min(free, x->rows()));
  x->set_column(0, solution.x);
  if (solution.code != LseiCode::solved) return report(solution.code);
  // The solved code alone is not enough; x must also meet the `me` equalities, or the command
  // fails with the same message as for contradictory ones.
  if (!meets_equalities(*w, me, solution.x)) return report(LseiCode::contradictory_equalities);
  printf2("Norm of residuals: %s\n", PMATFmtS(solution.rnorm));
  return Status::ok;
}

Status m_mlp(Call& call) {
  const std::optional<LpTableau> program = read_program(call);
  return program ? solve(call, *program) : Status::failed;
}

Status m_mlp1(Call& call) {
  std::optional<LpTableau> program = read_program(call);
  const std::optional<MatrixOperand> count = program ? call.operand() : std::nullopt;
  // Empty also when the program itself could not be read.
  if (!count) return Status::failed;
  program->neq = saturated_int(count->MX(0, 0));
  // The objective takes one row, so neq must stay below the number of rows: a tableau of 4 rows
  // allows 0 to 3 equalities.
  if (count->MX.size() > 1 || program->neq < 0 || program->neq >= program->rows.rows()) {
    return mat_err("Error in second argument.\n");
  }
  return solve(call, *program);
}

}  // namespace zub::matrix
