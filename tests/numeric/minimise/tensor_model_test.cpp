/*
 * Tests the tensor model from its parts upwards: the roots of a cubic, the choice of the root that
 * is a reachable minimum, and the full step. Cubics are given by their coefficients, highest power
 * first.
 */
#include "numeric/minimise/tensor_model.h"

#include <gtest/gtest.h>

#include "numeric/linalg/products.h"
#include "numeric/linalg/vectors.h"
#include "numeric/minimise/points.h"
#include "support/text.h"

namespace zub {
namespace {

using test::near;

TEST(TensorModel, FindsTheRealRootsOfACubic) {
  EXPECT_TRUE(near(roots({1, -6, 11, -6}), {1, 2, 3}));
  // The only real root of x^3 - 1 fills all three places.
  EXPECT_TRUE(near(roots({1, 0, 0, -1}), {1, 1, 1}));
  EXPECT_TRUE(near(roots({2, -12, 24, -16}), {2, 2, 2}));
  // Rounding moves a double root by about the square root of the precision, hence the looser
  // tolerance.
  EXPECT_TRUE(near(roots({1, 0, -3, 2}), {-2, 1, 1}, 1e-7));
}

// The cubic is the derivative of the function to be minimised, and the search starts at 0. A
// minimum is a root where the cubic turns from negative to positive.
TEST(TensorModel, GoesToTheMinimumOnItsOwnSideOfAMaximum) {
  EXPECT_NEAR(sigma({1, 2, -1, -2}).value(), 1, 1e-12);   // roots -2, -1, 1
  EXPECT_NEAR(sigma({1, -2, -1, 2}).value(), -1, 1e-12);  // roots -1, 1, 2
  EXPECT_EQ(sigma({0, 1, 0, -4}), 2);
  EXPECT_EQ(sigma({0, -1, 0, 4}), -2);
  EXPECT_EQ(sigma({0, 1, -3, 2}), std::nullopt);  // the maximum at 1 bars the way to 2
  EXPECT_EQ(sigma({0, 0, 2, -1}), 0.5);
  EXPECT_EQ(sigma({0, 0, -2, 1}), std::nullopt);
}

/// g'd + d'Hd / 2 + (b'd)(S'd)^2 / 2 + (S'd)^4 / 4 is a tensor model of itself at 0.
TEST(TensorModel, MinimisesAFunctionOfItsOwnFormInOneStep) {
  const Matrix H = Matrix::of({{4, 1, 0}, {1, 3, -1}, {0, -1, 5}});
  const Array<double> g = {1, -2, 3}, b = {0.3, 0.1, -0.2}, S = {0.5, 1, -0.7};
  const auto function = [&](const Array<double>& d) {
    const double s = ddot(S, d);
    Evaluation f{.gradient = matrix_product(H, d), .hessian = SplitPackedSymmetric::from_lower_triangle(H)};
    // This must come before the daxpy calls, since f.gradient still holds just Hd here, as the
    // term d'Hd / 2 needs.
    f.value = ddot(g, d) + ddot(d, f.gradient) / 2 + ddot(b, d) * s * s / 2 + s * s * s * s / 4;
    daxpy(1, g, f.gradient);
    daxpy(s * s / 2, b, f.gradient);
    daxpy(ddot(b, d) * s + s * s * s, S, f.gradient);
    return f;
  };

  const ModelMinima steps = slvmdl(mkmdl(function({0, 0, 0}), function(S), S));
  EXPECT_TRUE(near(function(steps.tensor.value()).gradient, {0, 0, 0}));
  EXPECT_TRUE(near(matrix_product(H, steps.newton.value()), {-1, 2, -3}));
}

}  // namespace
}  // namespace zub
