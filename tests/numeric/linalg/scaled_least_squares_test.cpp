// Least squares with columns scaled to equal length: the rank of collinear and of badly scaled designs.

#include <gtest/gtest.h>

#include "numeric/linalg/scaled_least_squares.h"
#include "support/text.h"

namespace zub {
namespace {

/// The columns 1, x and `third` of x = 0.1, 0.2, ..., as rows.
Matrix design(double (*third)(double)) {
  Matrix columns(3, 20);
  for (Index i = 0; i < 20; ++i) {
    const double x = 0.1 * static_cast<double>(i + 1);
    columns(0, i) = 1;
    columns(1, i) = x;
    columns(2, i) = third(x);
  }
  return columns;
}

TEST(ScaledLeastSquares, FindsAnExactLinearDependence) {
  const ScaledLeastSquares collinear(design([](double x) { return 3 * x + 0.7; }));
  EXPECT_EQ(collinear.rank(), 2);
  EXPECT_FALSE(collinear.full_rank());
}

TEST(ScaledLeastSquares, KeepsColumnsOfVeryDifferentLengths) {
  // y = 2 + 3x - 5e-7 x^2 * 1e6 with the square 1e6 times too long: still full rank, and exact.
  const Matrix columns = design([](double x) { return 1e6 * x * x; });
  const ScaledLeastSquares fit(columns);
  ASSERT_TRUE(fit.full_rank());
  Array<double> y(20);
  for (Index i = 0; i < 20; ++i) y[i] = 2 + 3 * columns(1, i) - 5e-7 * columns(2, i);
  EXPECT_TRUE(test::near(fit.solve(y), {2, 3, -5e-7}, 1e-9));
}

}  // namespace
}  // namespace zub
