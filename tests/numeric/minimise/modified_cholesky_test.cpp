/*
 * Checks that modchl returns 0 for a matrix that is safely positive definite, and otherwise a
 * diagonal shift a little larger than the size of its lowest eigenvalue.
 */
#include "numeric/minimise/modified_cholesky.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/constants.h"
#include "numeric/linalg/products.h"
#include "numeric/linalg/symmetric_eigen.h"
#include "support/text.h"

namespace zub {
namespace {

const double tau = std::cbrt(EPSI);

TEST(ModifiedCholesky, LeavesASafelyPositiveDefiniteMatrixAlone) {
  const Matrix H = Matrix::of({{1, 1, 0}, {1, 5, 2}, {0, 2, 10}});
  EXPECT_EQ(modchl(H), 0);
  const Array<double> step = newton_step(choldr(H).value(), Array<double>{1, 2, 3});
  EXPECT_TRUE(test::near(matrix_product(H, step), {-1, -2, -3}));
}

TEST(ModifiedCholesky, ShiftsSmallMatricesJustPastSingularity) {
  EXPECT_DOUBLE_EQ(modchl(Matrix(1, 1)), tau);
  EXPECT_DOUBLE_EQ(modchl(Matrix(3, 3)), tau);
  EXPECT_DOUBLE_EQ(modchl(Matrix::of({{-4}})), 4 + 4 * tau);
  // The eigenvalues are 3 and -1, so any shift above 1 suffices; the excess is their spread, 4,
  // times tau / (1 - tau).
  EXPECT_DOUBLE_EQ(modchl(Matrix::of({{1, 2}, {2, 1}})), 1 + 4 * tau / (1 - tau));
}

TEST(ModifiedCholesky, TheShiftIsOfTheOrderOfTheLowestEigenvalue) {
  for (Index n = 3; n <= 12; ++n) {
    Matrix H(n, n);
    for (Index i = 0; i < n; ++i) {
      // The product i * j keeps H symmetric.
      for (Index j = 0; j < n; ++j) H(i, j) = std::sin(1.0 + n + i * j) + (i == j && n % 2 == 0);
    }
    const double lowest = evecf(H).value().values.back();
    // The bounds below only make sense for a negative eigenvalue.
    ASSERT_LT(lowest, 0);
    EXPECT_GT(modchl(H), -lowest);
    EXPECT_LT(modchl(H), -10 * lowest);
    EXPECT_TRUE(choldr(H));
  }
}

}  // namespace
}  // namespace zub
