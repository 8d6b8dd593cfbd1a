// Kernels, products and the Cholesky and QR factorisations, tested by what defines them.

#include "numeric/linalg/cholesky.h"
#include "numeric/linalg/least_squares.h"
#include "numeric/linalg/qr.h"
#include "numeric/linalg/svd.h"
#include "numeric/linalg/triangular.h"
#include "samples.h"

namespace zub {
namespace {

using namespace samples;
using Values = Array<double>;

// The squares of 3e200 and 4e200 overflow and those of 3e-200 and 4e-200 underflow to 0, so the
// norm has to scale its elements before it squares them. No elements at all give 0.
TEST(Vectors, NormSurvivesExtremeScales) {
  for (const double scale : {1.0, 1e-200, 1e200}) {
    EXPECT_DOUBLE_EQ(dnrm2(Values{3 * scale, 0, -4 * scale}), 5 * scale);
  }
  EXPECT_EQ(dnrm2({}), 0);
}

TEST(Vectors, TiesAndSigns) {
  // Elements 1 and 2 tie in absolute value: the first of them wins, and indices count from 0.
  EXPECT_EQ(idamax(Values{1, -3, 3}), 1);
  // A negative zero counts as positive here, whereas std::copysign would return -2.
  EXPECT_EQ(fsign(-2, -0.0), 2);
  // r takes the sign of the element larger in absolute value, -4, hence r = -5, c = 3 / -5 and s =
  // -4 / -5.
  const PlaneRotation rotation = drotg(3, -4);
  EXPECT_TRUE(near(Values{rotation.c, rotation.s, rotation.r}, Values{-0.6, 0.8, -5}, 1e-15));
}

TEST(Products, AgreeWithTheDefinition) {
  const Matrix a = random_matrix(7, 71, 1);
  const Matrix b = random_matrix(71, 5, 2);
  Matrix expected(7, 5);
  for (Index i = 0; i < 7; ++i) {
    for (Index j = 0; j < 5; ++j) {
      // The terms are added in the order of rising k. The matrix products below are compared with
      // these sums exactly, so adding in an order that rounds differently fails the test. The
      // products with a vector get a tolerance and may add otherwise.
      for (Index k = 0; k < 71; ++k) expected(i, j) += a(i, k) * b(k, j);
    }
  }
  EXPECT_EQ(matrix_product(a, b), expected);
  EXPECT_EQ(transposed_product(a.transposed(), b), expected);
  EXPECT_EQ(cross_product(b), transposed_product(b, b));
  EXPECT_TRUE(near(matrix_product(a, b.column(2)), expected.column(2), 1e-14));
  EXPECT_TRUE(near(transposed_product(b, a.row(3)), expected.row(3), 1e-14));
}

TEST(Cholesky, FactorsAndSolvesPackedMatrices) {
  // The lower triangle is packed row by row: 4, then 2 5, then 2 3 6. The factor replaces it in
  // the same layout; its last pivot, for example, is sqrt(6 - 1 - 1) = 2.
  PackedSymmetric a = {4, 2, 5, 2, 3, 6};
  ASSERT_EQ(decomp(3, a), 0);
  EXPECT_EQ(a, (Values{2, 1, 2, 1, 1, 2}));
  Values b = {14, 21, 26};
  // By now a holds the factor and no longer the matrix, so the solution depends on decomp having
  // succeeded first. The right side is overwritten with x.
  cholesky_solve(a, b);
  EXPECT_EQ(b, (Values{1, 2, 3}));
}

TEST(Cholesky, NamesThePivotThatFails) {
  // The second pivot is 1 - 2 * 2 / 4 = 0. A failure returns the number of the pivot counted from
  // 1, which leaves 0 free to mean success.
  PackedSymmetric singular = {4, 2, 1};
  EXPECT_EQ(decomp(2, singular), 2);
  Matrix tiny_then_negative = Matrix::of({{1e-9, 0}, {0, -1}});
  EXPECT_EQ(dpofa(tiny_then_negative), 2);
}

// Each pivot is measured against its own row, so the size of the elements does not matter: small ones
// factor, and a matrix that is not positive definite is refused at any size. R: chol of Hilbert(8).
TEST(Cholesky, TestsEachPivotAgainstItsRow) {
  Matrix hilbert(8, 8);
  for (Index i = 0; i < 8; ++i) {
    for (Index j = 0; j < 8; ++j) hilbert(i, j) = 1.0 / static_cast<double>(i + j + 1);
  }
  PackedSymmetric factor = pack_lower_triangle(hilbert);
  ASSERT_EQ(decomp(8, factor), 0);
  // The last pivot is compared as a ratio, because an absolute tolerance of 1e-6 would say little
  // about a number near 7.5e-5.
  EXPECT_NEAR(factor[packed_index(7, 7)] / 7.52327829096560e-05, 1, 1e-6);
  const Matrix l = unpack_lower_triangle(8, factor);
  EXPECT_TRUE(near(matrix_product(l, l.transposed()), hilbert, 1e-15));

  for (const double size : {1e-9, 1e-200, 1e200}) {
    PackedSymmetric scaled_identity = {size, 0, size};
    EXPECT_EQ(decomp(2, scaled_identity), 0) << size;
    EXPECT_DOUBLE_EQ(scaled_identity[2], std::sqrt(size)) << size;
    // In units of size, the second pivot is 1 - 2 * 2 / 4 = 0 here and 1 - 2 * 2 = -3 for the
    // indefinite matrix below. Both must be refused at every size, so a fixed threshold would not
    // do.
    PackedSymmetric dependent = {4 * size, 2 * size, size};
    EXPECT_EQ(decomp(2, dependent), 2) << size;
    PackedSymmetric indefinite = {size, 2 * size, size};
    EXPECT_EQ(decomp(2, indefinite), 2) << size;
  }
  PackedSymmetric zero = {0, 0, 0};
  EXPECT_EQ(decomp(2, zero), 1);
}

// Parameters in other units scale the rows and columns of a Hessian: the test against the diagonal gives the
// same verdict in all of them, where one against the row may not. The pivots of [[2, 1], [1, 2]] keep 1 and
// 3/4 of their diagonal; those of [[1, 1], [1, 1 + 1e-9]] 1 and 1e-9.
TEST(Cholesky, TestsEachPivotAgainstItsDiagonalWhateverTheScaleOfTheRows) {
  for (const double size : {1.0, 1e-8, 1e8, 1e-150}) {
    // This is [[2, 1], [1, 2]] with its first row and column multiplied by size and its second
    // divided by it. The last pivot is therefore sqrt(2 - 1/2) / size, and multiplying by size
    // brings it back to sqrt(1.5).
    PackedSymmetric regular = {2 * size * size, 1, 2 / (size * size)};
    ASSERT_EQ(decomp_scale_free(2, regular), 0) << size;
    EXPECT_NEAR(regular[2] * size, std::sqrt(1.5), 1e-15) << size;
    PackedSymmetric nearly_singular = {size * size, 1, (1 + 1e-9) / (size * size)};
    EXPECT_EQ(decomp_scale_free(2, nearly_singular), 2) << size;
    PackedSymmetric indefinite = {size * size, 2, 1 / (size * size)};
    EXPECT_EQ(decomp_scale_free(2, indefinite), 2) << size;
  }
  // The same matrix as the regular one above at size 1e-8. decomp refuses its first pivot, since
  // 2e-16 is negligible beside the 1 in its row, while decomp_scale_free accepts it.
  PackedSymmetric rows_apart = {2e-16, 1, 2e16};
  EXPECT_EQ(decomp(2, rows_apart), 1);
  PackedSymmetric zero_diagonal = {0, 0, 1};
  EXPECT_EQ(decomp_scale_free(2, zero_diagonal), 1);
}

TEST(Cholesky, InverseAndDeterminantComeFromTheUpperTriangle) {
  // The 99s mark the lower triangle: dpofa must neither read them nor write over them, and the
  // determinant and the inverse must come out right in spite of them.
  Matrix r = Matrix::of({{4, 2, 2}, {99, 5, 3}, {99, 99, 6}});
  ASSERT_EQ(dpofa(r), 0);
  EXPECT_EQ(r, Matrix::of({{2, 1, 1}, {99, 2, 1}, {99, 99, 2}}));
  const Matrix a = Matrix::of({{4, 2, 2}, {2, 5, 3}, {2, 3, 6}});
  // The inverse is complete, with both triangles filled, or the product with the full matrix would
  // not be the identity.
  EXPECT_TRUE(near(matrix_product(*dpodi(r), a), Matrix::identity(3), 1e-15));
  // The determinant is (2 * 2 * 2)^2 = 64, returned as 6.4 times 10 to the power 1.
  EXPECT_DOUBLE_EQ(cholesky_determinant(r).mantissa, 6.4);
  EXPECT_EQ(cholesky_determinant(r).exponent, 1);
  // A factor with a zero on its diagonal has no inverse, and the empty result says so.
  EXPECT_FALSE(dpodi(Matrix(2, 2)));
}

TEST(SymmetricInverse, InvertsOrSkipsDependentPivots) {
  const Matrix a = cross_product(random_matrix(20, 9));
  // syminv overwrites its argument and returns the number of pivots used, so the original is kept
  // for the check.
  Matrix inverse = a;
  EXPECT_EQ(syminv(inverse), 9);
  EXPECT_TRUE(near(matrix_product(a, inverse), Matrix::identity(9), 1e-13));

  // Once the first pivot is taken, the second is 1 - 1 = 0. Its row and column become 0, and the
  // others hold the inverse of [[1, 1], [1, 2]], which is [[2, -1], [-1, 1]].
  Matrix singular = Matrix::of({{1, 1, 1}, {1, 1, 1}, {1, 1, 2}});
  EXPECT_EQ(syminv(singular), 2);
  EXPECT_EQ(singular, Matrix::of({{2, 0, -1}, {0, 0, 0}, {-1, 0, 1}}));
}

// A variance taken as the difference of sums near 0.3 leaves rounding near 1e-17 where it should be 0. Given
// those sums, that pivot is 0; a small variance whose sums are as small stays, whatever its size.
TEST(SymmetricInverse, ASumsRoundingIsNoPivot) {
  const Matrix residue = Matrix::of({{3e-17, -4e-17}, {-4e-17, 2}});
  Matrix inverse = residue;
  EXPECT_EQ(syminv(inverse, Values{0.3, 2}), 1);
  EXPECT_EQ(inverse, Matrix::of({{0, 0}, {0, 0.5}}));
  // Without the sums there is nothing to measure 3e-17 against, and it counts as a pivot.
  inverse = residue;
  EXPECT_EQ(syminv(inverse), 2);

  for (const double size : {1e-14, 1e-300, 1e300}) {
    const Matrix scaled = Matrix::of({{size, size / 10}, {size / 10, size / 5}});
    inverse = scaled;
    EXPECT_EQ(syminv(inverse, Values{2 * size, size / 2}), 2) << size;
    EXPECT_TRUE(near(matrix_product(scaled, inverse), Matrix::identity(2), 1e-14)) << size;
  }
}

TEST(Triangular, SolvesAllFourSystems) {
  // Both triangles of t are filled, so the solver passes only if it reads no element outside the
  // triangle it is told to use. Small whole numbers keep the arithmetic exact, which allows
  // EXPECT_EQ.
  const Matrix t = Matrix::of({{2, 7, 8}, {1, 4, 9}, {3, 5, -1}});
  const Matrix lower = Matrix::of({{2, 0, 0}, {1, 4, 0}, {3, 5, -1}});
  const Matrix upper = Matrix::of({{2, 7, 8}, {0, 4, 9}, {0, 0, -1}});
  const Values x = {1, -2, 3};
  for (const Triangle triangle : {Triangle::lower, Triangle::upper}) {
    const Matrix& part = triangle == Triangle::lower ? lower : upper;
    Values b = matrix_product(part, x);
    EXPECT_EQ(dtrsl(t, triangle, b), 0);
    EXPECT_EQ(b, x);
    b = transposed_product(part, x);
    EXPECT_EQ(dtrsl(t, triangle, b, Transpose::yes), 0);
    EXPECT_EQ(b, x);
  }
  Values b = {1, 2};
  // The second diagonal element is 0. Its number is returned, counted from 1, and b stays as it
  // was, so a caller can still use it.
  EXPECT_EQ(dtrsl(Matrix::of({{2, 0}, {1, 0}}), Triangle::lower, b), 2);
  EXPECT_EQ(b, (Values{1, 2}));
}

TEST(Triangular, ConditionEstimateFindsTheNullVector) {
  EXPECT_DOUBLE_EQ(dtrco(Matrix::identity(4), Triangle::upper, 4).rcond, 1);
  EXPECT_EQ(dtrco(Matrix(3, 3), Triangle::lower, 3).rcond, 0);

  // The column sums of the inverse reach about 3e12 and those of the matrix 6, so the reciprocal
  // condition is near 5.5e-14. Being an estimate, only its order of magnitude is checked. z has
  // absolute sum 1 and is almost mapped to 0.
  const Matrix upper = Matrix::of({{1, 2, 3}, {0, 1e-12, 1}, {0, 0, 2}});
  for (const Triangle triangle : {Triangle::lower, Triangle::upper}) {
    const Matrix t = triangle == Triangle::upper ? upper : upper.transposed();
    const ConditionEstimate estimate = dtrco(t, triangle, 3);
    EXPECT_NEAR(std::log10(estimate.rcond), -13, 1);
    EXPECT_NEAR(dasum(estimate.z), 1, 1e-15);
    EXPECT_LT(dasum(matrix_product(t, estimate.z)), 1e-11);
  }
}

TEST(Qr, ReconstructsEveryColumnWithADecreasingDiagonal) {
  for (const auto& [name, a] : assorted_matrices(9, 6)) {
    SCOPED_TRACE(name);
    const QrDecomposition qr = dqrdc(a, ColumnPivoting::by_norm);
    const Matrix r = qr.r();
    for (Index j = 0; j < 6; ++j) {
      Values column = r.column(j);
      // Q acts on all 9 rows, so the column of R is lengthened to that before Q turns it back into
      // the column of a that pivoting moved to place j.
      column.resize(9);
      qr.apply_q(column);
      EXPECT_TRUE(near(column, a.column(qr.jpvt[j]), 1e-14 * dnrm2(column)));
      // For j = 0 the element is compared with itself, which avoids an index of -1.
      EXPECT_LE(std::abs(r(j, j)), std::abs(r(std::max<Index>(j - 1, 0), std::max<Index>(j - 1, 0))) + 1e-14);
    }
  }
}

TEST(Qr, FitsALine) {
  const QrDecomposition qr = dqrdc(Matrix::of({{1, 0, 0}, {1, 1, 0}, {1, 2, 0}}));
  const Values y = {1, 0, 5};
  // Only the first two columns, 1 and x, enter the fit. Through 1, 0, 5 at x = 0, 1, 2 the slope
  // is (5 - 1) / 2 = 2 and the intercept 2 - 2 * 1 = 0. With the third column, which is zero,
  // there is no solution.
  const QrSolution fit = *dqrsl(qr, 2, y);
  EXPECT_TRUE(near(fit.b, Values{0, 2}, 1e-14));
  EXPECT_TRUE(near(fit.xb, Values{0, 2, 4}, 1e-14));
  EXPECT_TRUE(near(fit.rsd, Values{1, -2, 1}, 1e-14));
  EXPECT_FALSE(dqrsl(qr, 3, y));
}

TEST(HouseholderLeastSquares, AgreesWithTheGeneralisedInverse) {
  struct Shape {
    Index rows, cols, rank;
  };
  for (const auto [rows, cols, rank] :
       {Shape{9, 5, 5}, {9, 5, 3}, {5, 5, 5}, {3, 6, 3}, {4, 6, 2}, {3, 2, 0}}) {
    const Matrix a = matrix_of_rank(rows, cols, rank);
    // A wide matrix goes through ginv as its transpose, because the inverse of the transpose is
    // the transpose of the inverse.
    const Matrix inverse = rows >= cols ? ginv(a)->inverse : ginv(a.transposed())->inverse.transposed();
    const Matrix b = random_matrix(rows, 2, 7);
    // The product that limits the rank leaves rounding where zeros belong; the tolerance of 1e-8
    // has to drop it without dropping a true direction.
    const CompleteOrthogonalFactors factors = lhhfti(a, 1e-8);
    EXPECT_EQ(factors.rank(), rank);
    EXPECT_TRUE(near(factors.solve(b), matrix_product(inverse, b), 1e-9));
    EXPECT_TRUE(near(factors.unscaled_covariance(), cross_product(inverse.transposed()), 1e-7));

    Values residual = b.column(0);
    // residual still holds the right side at this point. Only after the solution does the next
    // line subtract a x from it, so the two steps cannot change places.
    const LeastSquaresFit fit = factors.solve(residual);
    daxpy(-1, matrix_product(a, fit.x), residual);
    EXPECT_NEAR(fit.rnorm, dnrm2(residual), 1e-11);
  }
}

}  // namespace
}  // namespace zub
