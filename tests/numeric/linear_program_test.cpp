// Linear programs, tested by duality.

#include "numeric/linear_program.h"

#include "linalg/samples.h"

namespace zub {
namespace {

using namespace samples;
using Values = Array<double>;

// Serves both as the tolerance handed to lpf1 and as the error that the checks allow.
constexpr double td = 1e-8;

/// The same program with each equality as two inequalities, so that all constraints have dual values.
LpTableau without_equalities(const LpTableau& program) {
  const Matrix& rows = program.rows;
  Matrix doubled(rows.rows() + program.neq, rows.cols());
  dcopy(rows.values(), doubled.values());
  // The equalities are the last neq rows. Their negated copies follow the original rows, so that a
  // x = b becomes a x <= b and -a x <= -b.
  daxpy(-1, rows.values().last(program.neq * rows.cols()), doubled.values().subspan(rows.size()));
  return {doubled, 0};
}

// Row 0 holds the objective, and the last column the right sides. x has one element fewer than a
// row, so the right side stays out of each product.
void expect_feasible(const Matrix& inequalities, const LpSolution& solution) {
  EXPECT_GE(*std::min_element(solution.x.begin(), solution.x.end()), -td);
  for (Index i = 1; i < inequalities.rows(); ++i) {
    EXPECT_LE(ddot(solution.x, inequalities.row(i)), inequalities.row(i).back() + td);
  }
  EXPECT_NEAR(ddot(solution.x, inequalities.row(0)), solution.value, td);
}

/// y is feasible for the dual program and gives the same value, which proves that both are optimal.
void expect_dual_certificate(const Matrix& inequalities, const LpSolution& solution) {
  Values weights = solution.y;
  EXPECT_GE(*std::min_element(weights.begin(), weights.end()), -td);
  // A weight of -1 for the objective row turns the sums into A'y - c, which must not be negative,
  // and the last one into b'y less the constant of the objective. Hence c x <= y'A x <= b'y for
  // any feasible x.
  weights.insert(weights.begin(), -1);
  const Values sums = transposed_product(inequalities, weights);
  EXPECT_GE(*std::min_element(sums.begin(), sums.end() - 1), -td);
  EXPECT_NEAR(sums.back() + inequalities.row(0).back(), solution.value, td);
}

/// A degenerate program that has an optimum: it is built around a feasible point and a feasible dual point.
LpTableau solvable_program(int seed) {
  const Index m = 1 + seed % 7;
  const Index n = 1 + seed / 7 % 7;
  LpTableau program{integer_matrix(m + 1, n + 1, 3, seed), seed / 49 % 2 == 0 ? 0 : seed / 98 % (m + 1)};
  Matrix points = integer_matrix(4, 7, 1, seed + 1);
  // The points now hold only 0 and 1. They serve as x, y and the slacks of both programs, none of
  // which may be negative, and their many zeros make the program degenerate.
  for (double& value : points.values()) value = std::max(value, 0.0);

  Matrix& rows = program.rows;
  // The objective becomes A'y - s, with y from row 3 of the points and s from row 0, so y is
  // feasible for the dual. The right sides become A x plus a slack, with no slack for equalities,
  // so x is feasible too.
  dclear(rows.row(0));
  daxpy(-1, points.row(0).first(n), rows.row(0));
  for (Index i = 1; i <= m; ++i) {
    rows(i, n) = ddot(points.row(1).first(n), rows.row(i)) + (i <= m - program.neq ? points(2, i - 1) : 0);
    daxpy(points(3, i - 1), rows.row(i).first(n), rows.row(0));
  }
  return program;
}

void expect_optimum(int seed) {
  SCOPED_TRACE(seed);
  const LpTableau program = solvable_program(seed);
  const LpTableau plain = without_equalities(program);
  const LpSolution solution = lpf1(program, td);
  // Optimality is proved for the program without equalities, and the other solution must then
  // reach the same value.
  const LpSolution certified = lpf1(plain, td);
  ASSERT_EQ(solution.code, LpCode::optimal);
  ASSERT_EQ(certified.code, LpCode::optimal);
  expect_feasible(plain.rows, solution);
  expect_feasible(plain.rows, certified);
  expect_dual_certificate(plain.rows, certified);
  EXPECT_NEAR(solution.value, certified.value, td);
}

TEST(LinearProgram, SolvesDegeneratePrograms) {
  for (int seed = 0; seed < 2000; ++seed) expect_optimum(seed);
}

TEST(LinearProgram, EscapesFromACycle) {
  // Five of the six constraints have a right side of 0, so pivots on them leave the value where it
  // is and can lead round in a circle. The last one bounds the sum of the variables by 1.
  const Matrix rows = Matrix::of({{-4, 1, 2, 1, 0, 0},
                                  {4, -3, 2, 4, -4, 0},
                                  {-4, -4, 4, 3, 4, 0},
                                  {1, 2, 0, -4, -4, 0},
                                  {-1, 2, 3, -4, -4, 0},
                                  {-4, 4, 2, 3, -2, 0},
                                  {1, 1, 1, 1, 1, 1}});
  const LpSolution solution = lpf1({rows}, td);
  ASSERT_EQ(solution.code, LpCode::optimal);
  expect_feasible(rows, solution);
  expect_dual_certificate(rows, solution);
}

TEST(LinearProgram, TellsWhyThereIsNoSolution) {
  // x may grow without limit, since -x <= 1 holds for every x >= 0.
  EXPECT_EQ(lpf1({Matrix::of({{1, 0}, {-1, 1}})}, td).code, LpCode::primal_unbounded);
  // No x >= 0 satisfies x <= -1, whereas y may grow without limit in the dual.
  EXPECT_EQ(lpf1({Matrix::of({{-1, 0}, {1, -1}})}, td).code, LpCode::dual_unbounded);
  EXPECT_EQ(lpf1({Matrix::of({{1, 1, 0}, {-1, -1, 1}})}, td).code, LpCode::no_solution);
  // The only constraint is the equality 0 x = 5.
  EXPECT_EQ(lpf1({Matrix::of({{1, 0}, {0, 5}}), 1}, td).code, LpCode::no_solution);
  // Two equalities are announced but there is just one constraint.
  EXPECT_EQ(lpf1({Matrix::of({{1, 0}, {1, 5}}), 2}, td).code, LpCode::invalid);
}

}  // namespace
}  // namespace zub
