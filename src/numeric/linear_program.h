#pragma once

#include "base/matrix.h"

namespace zub {

/// Maximise c'x subject to x >= 0, to inequalities a'x <= b and to equalities a'x = b.
struct LpTableau {
  Matrix rows;    ///< c and one element that is ignored, then a row [a b] for each constraint
  Index neq = 0;  ///< so many of the last rows are equalities
};

/// How a linear program ended. A message shows the number of `invalid`.
enum class LpCode {
  optimal = 0,
  invalid = -1,         ///< no constraint, no unknown, a wrong `neq` or an element that is not finite
  no_solution = -2,     ///< infeasible or unbounded
  dual_unbounded = -3,  ///< infeasible
  primal_unbounded = -4,
};

struct LpSolution {
  LpCode code = LpCode::optimal;
  Array<double> x;  ///< the optimum, when there is one
  Array<double> y;  ///< the dual value of each constraint; 0 for the equalities
  double value = 0;
};

/// Solves a linear program by the primal-dual simplex method MINIT (Salazar and Sen, 1968), which needs no
/// artificial variables. Should that cycle, the least-index criss-cross rule (Terlaky, 1985) finishes the
/// job. Elements within `td` of 0 count as 0. One pivot costs m (m + n) operations.
LpSolution lpf1(const LpTableau& program, double td);

}  // namespace zub
