// Constrained least squares, tested against the enumeration of all active sets and certified results.

#include <limits>

#include "numeric/linalg/lsei.h"
#include "numeric/linalg/modified_givens.h"
#include "numeric/linalg/nonnegative.h"
#include "numeric/linalg/svd.h"
#include "samples.h"

namespace zub {
namespace {

using namespace samples;
using Values = Array<double>;

// Infinity loses every comparison for the smallest value, so a point that breaks a constraint
// needs no special case in the search.
constexpr double infeasible = std::numeric_limits<double>::infinity();

double residual(const Matrix& w, Index row, const Values& x) {
  // A row holds the coefficients followed by the right side. x is one shorter than the row, and
  // the last element is subtracted separately.
  return ddot(x, w.row(row)) - w.row(row).back();
}

/// |A x - b|, or infinity when `x` misses a constraint.
double objective(const LseiSystem& system, const Values& x) {
  constexpr double tolerance = 1e-8;
  double squares = 0;
  // The rows come in a fixed order: first the me equalities, then the ma() least-squares rows,
  // then the inequalities, which ask for a x >= b. Only the middle group enters the sum of
  // squares.
  for (Index i = 0; i < system.w.rows(); ++i) {
    const double r = residual(system.w, i, x);
    if (i < system.me && std::abs(r) > tolerance) return infeasible;
    if (i >= system.me + system.ma() && r < -tolerance) return infeasible;
    if (i >= system.me && i < system.me + system.ma()) squares += r * r;
  }
  return std::sqrt(squares);
}

/// Solves the Lagrange equations with the inequalities in the bit set `active` as equalities.
Values stationary_point(const LseiSystem& system, unsigned active) {
  const Index n = system.n();
  // The unknowns are the n elements of x followed by one number for each row: a multiplier for a
  // constraint, the residual for a least-squares row.
  const Index order = n + system.w.rows();
  Matrix lagrange(order, order);
  Values rhs(order);
  for (Index i = 0; i < system.w.rows(); ++i) {
    const Index inequality = i - system.me - system.ma();
    // An inactive inequality leaves its row and column zero. The matrix is then singular, which
    // the generalised inverse below copes with, as it does with dependent constraints.
    if (inequality >= 0 && (active >> inequality & 1) == 0) continue;
    for (Index j = 0; j < n; ++j) lagrange(n + i, j) = lagrange(j, n + i) = system.w(i, j);
    // The 1 on the diagonal turns the row into a x + r = b, so r is free to differ from 0. For a
    // constraint the diagonal stays 0 and a x = b must hold.
    if (i >= system.me && inequality < 0) lagrange(n + i, n + i) = 1;
    rhs[n + i] = system.w(i, n);
  }
  Values x = matrix_product(ginv(lagrange)->inverse, rhs);
  // The multipliers and residuals are cut off.
  x.resize(n);
  return x;
}

double best_objective(const LseiSystem& system) {
  double best = infeasible;
  // Each bit of the counter stands for one inequality. With at most 5 of them there are no more
  // than 32 sets to try.
  for (unsigned active = 0; active < 1U << system.mg; ++active) {
    best = std::min(best, objective(system, stationary_point(system, active)));
  }
  return best;
}

/// Small problems of every shape; two of three have whole coefficients, and so are often degenerate.
LseiSystem small_problem(int seed) {
  // The divisors make the sizes vary independently: n from 1 to 5, me from 0 to 3, ma from 0 to 6
  // and mg from 0 to 5. Seed 147, for example, gives n = 3, me = 1, ma = 0 and mg = 1.
  const Index n = 1 + seed % 5;
  const Index me = seed / 5 % 4;
  const Index ma = seed / 20 % 7;
  const Index mg = seed / 140 % 6;
  const Index rows = me + ma + mg;
  return {seed % 3 == 0 ? random_matrix(rows, n + 1, seed) : integer_matrix(rows, n + 1, seed % 3, seed), me,
          mg};
}

// There are 5 * 4 * 7 * 6 = 840 shapes, and this runs through them three times.
constexpr int problem_count = 2520;

TEST(Lsei, FindsTheBestOfAllActiveSets) {
  for (int seed = 0; seed < problem_count; ++seed) {
    const LseiSystem system = small_problem(seed);
    const LseiSolution solution = lsei(system);
    const double best = best_objective(system);
    if (best == infeasible) {
      EXPECT_NE(solution.code, LseiCode::solved) << seed;
      // Running out of iterations would also count as not solved, but it would not show that the
      // contradiction was recognised.
      EXPECT_NE(solution.code, LseiCode::iteration_limit) << seed;
    } else {
      EXPECT_EQ(solution.code, LseiCode::solved) << seed;
      // The objective is compared and not x, because a degenerate problem can have many best
      // points.
      EXPECT_NEAR(objective(system, solution.x), best, 1e-6 * (1 + best)) << seed;
      EXPECT_NEAR(solution.rnorml, best, 1e-6 * (1 + best)) << seed;
    }
  }
}

TEST(Wnnls, FindsTheBestOfAllActiveSets) {
  for (int seed = 0; seed < problem_count; ++seed) {
    const LseiSystem problem = small_problem(seed);
    const Index n = problem.n();
    // The first `free` variables may be negative. A third of the blocks of seven seeds has up to n
    // of them, the others none.
    const Index free = seed / 7 % 3 == 0 ? seed / 21 % (n + 1) : 0;
    LseiSystem bounded{Matrix(problem.w.rows() + n - free, n + 1), problem.me, n - free};
    // The two matrices have equally long rows, so the copy fills the first rows of the larger one.
    // The rows added below it say x_j >= 0 for each variable that is not free. wnnls knows no
    // other inequalities, so the rows that were inequalities in the problem count as least-squares
    // rows in both.
    dcopy(problem.w.values(), bounded.w.values());
    for (Index j = free; j < n; ++j) bounded.w(problem.w.rows() + j - free, j) = 1;

    const NonnegativeSolution solution = wnnls(problem.w, problem.me, free);
    const double best = best_objective(bounded);
    EXPECT_EQ(solution.code, LseiCode::solved) << seed;
    // wnnls reports a solution even when the equalities contradict each other, so they have to be
    // checked separately.
    EXPECT_EQ(meets_equalities(problem.w, problem.me, solution.x), best != infeasible) << seed;
    if (best == infeasible) continue;
    EXPECT_NEAR(objective(bounded, solution.x), best, 1e-6 * (1 + best)) << seed;
    EXPECT_NEAR(solution.rnorm, best, 1e-6 * (1 + best)) << seed;
  }
}

TEST(Wnnls, CopesWithColumnsOfVeryDifferentSize) {
  const NonnegativeSolution solution = wnnls(Matrix::of({{1e10, 0, 1}, {0, 1, 2}, {1e10, 1, 3}}), 0, 0);
  // The tolerance is relative to the solution: 1e-24 is 1e-14 of 1e-10.
  EXPECT_NEAR(solution.x[0], 1e-10, 1e-24);
  EXPECT_NEAR(solution.x[1], 2, 1e-14);
}

TEST(Wnnls, GivesTheShortestOfSeveralFreeSolutions) {
  // Both rows say x1 + 2 x2 = 5, and the point of that line nearest to the origin is (1, 2).
  EXPECT_TRUE(near(wnnls(Matrix::of({{1, 2, 5}, {2, 4, 10}}), 0, 2).x, Values{1, 2}, 1e-14));
}

TEST(ModifiedGivens, RescalingKeepsTheWeightedSquares) {
  double d1 = 1e30;
  double d2 = 1e-30;
  Values x = {1, 0};
  Values y = {1, 3};
  // The weights of 1e30 and 1e-30 are far enough apart to force a rescaling. srotmg changes d1 and
  // d2, so the checks below must use the new weights with the new elements. The first column keeps
  // 1e30 and the second 9 * 1e-30.
  srotm(x, y, srotmg(d1, d2, x[0], y[0]));
  EXPECT_EQ(y[0], 0);
  EXPECT_DOUBLE_EQ(d1 * x[0] * x[0], 1e30);
  EXPECT_DOUBLE_EQ(d1 * x[1] * x[1] + d2 * y[1] * y[1], 9e-30);
}

TEST(Lsei, TellsWhichConstraintsFail) {
  const LseiSolution compromise = lsei({Matrix::of({{1, 1}, {1, 2}}), 2, 0});
  EXPECT_EQ(compromise.code, LseiCode::contradictory_equalities);
  // x = 1 and x = 2 cannot both hold. The compromise 1.5 misses each by 0.5, and the norm of that
  // is the root of 0.5.
  EXPECT_DOUBLE_EQ(compromise.x[0], 1.5);
  EXPECT_DOUBLE_EQ(compromise.rnorme, std::sqrt(0.5));
  // x >= 1 and -x >= 0 exclude each other. In the next case the compromise 1.5 of the equalities
  // also falls short of x >= 3.
  EXPECT_EQ(lsei({Matrix::of({{1, 1}, {-1, 0}}), 0, 2}).code, LseiCode::incompatible_inequalities);
  EXPECT_EQ(lsei({Matrix::of({{1, 1}, {1, 2}, {1, 3}}), 2, 1}).code,
            LseiCode::contradictory_and_incompatible);
}

TEST(Lsei, CovarianceUnderAnEquality) {
  // With x1 + x2 = 0 this is the mean of 1, 2 and 6, whose variance is 7 / 3.
  const LseiSystem system{Matrix::of({{1, 1, 0}, {1, 0, 1}, {0, -1, 2}, {1, 0, 6}}), 1, 0};
  const LseiSolution solution = lsei(system, LseiCovariance::yes);
  // The mean is 3, and the squared residuals 4 + 1 + 9 = 14 over 2 degrees of freedom give 7, so
  // the mean has the variance 7 / 3. x2 = -x1 makes the covariances negative.
  EXPECT_TRUE(near(solution.x, Values{3, -3}, 1e-14));
  EXPECT_TRUE(near(solution.covariance, times(7.0 / 3, Matrix::of({{1, -1}, {-1, 1}})), 1e-14));
}

TEST(Lsei, IsAccurateOnManyIllConditionedRows) {
  // The fifth-degree polynomial of NIST's Wampler1 data, repeated: all coefficients are 1.
  LseiSystem system{Matrix(21 * 500, 7)};
  for (Index i = 0; i < system.w.rows(); ++i) {
    // Each power is stored and at once added to the right side, which is therefore the sum of the
    // row. Every sum is a whole number that a double holds exactly, so the data carry no rounding
    // error.
    for (Index j = 0; j < 6; ++j) system.w(i, 6) += system.w(i, j) = std::pow(i % 21, j);
  }
  const LseiSolution solution = lsei(system);
  // The columns are nearly dependent, yet none may be dropped as such.
  EXPECT_EQ(solution.kranka, 6);
  EXPECT_TRUE(near(solution.x, Values(6, 1), 1e-8));
}

TEST(Lsei, MeetsBoundsOnNearlyCollinearColumns) {
  // Both bounds hold with equality, and the residual is that of x = (1, 1).
  const Matrix w = Matrix::of({{1, 1, 0}, {1, 1 + 1e-6, 0}, {1, 1 - 1e-6, 0}, {1, 0, 1}, {0, 1, 1}});
  const LseiSolution solution = lsei({w, 0, 2});
  ASSERT_EQ(solution.code, LseiCode::solved);
  EXPECT_TRUE(near(solution.x, Values{1, 1}, 1e-10));
  // At (1, 1) the first three rows give 2, 2 + 1e-6 and 2 - 1e-6, whose squares sum to about 12.
  // The two bounds add nothing.
  EXPECT_NEAR(solution.rnorml, std::sqrt(12), 1e-8);
}

}  // namespace
}  // namespace zub
