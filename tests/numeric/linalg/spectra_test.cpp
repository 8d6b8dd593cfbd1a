// Singular values and symmetric eigenproblems, tested by reconstruction and orthogonality.

#include <limits>

#include "numeric/linalg/svd.h"
#include "numeric/linalg/symmetric_eigen.h"
#include "samples.h"

namespace zub {
namespace {

using namespace samples;

Matrix recombined(const Matrix& left, std::span<const double> values, const Matrix& right) {
  return matrix_product(matrix_product(left, diagonal(values)), right.transposed());
}

// Demands that the parts multiply back to a, with singular values that fall and stay at or above
// 0. w[0] is the largest, so the tolerance follows the scale of a. The columns of u must be
// orthonormal even where a singular value is 0.
void expect_svd(const Matrix& a) {
  const SingularValueDecomposition svd = svdecomp(a).value();
  EXPECT_TRUE(near(recombined(svd.u, svd.w, svd.v), a, 1e-14 * svd.w[0]));
  EXPECT_TRUE(near(cross_product(svd.u), Matrix::identity(a.cols()), 1e-14));
  EXPECT_TRUE(near(cross_product(svd.v), Matrix::identity(a.cols()), 1e-14));
  EXPECT_TRUE(std::is_sorted(svd.w.rbegin(), svd.w.rend()));
  EXPECT_GE(svd.w.back(), 0);
  // Leaving out the vectors must not change a single bit of the values.
  EXPECT_EQ(svdecomp(a, SingularVectors::none)->w, svd.w);
}

void expect_eigensystem(Matrix a) {
  const SymmetricEigensystem eigen = evecf(a).value();
  // The samples are not symmetric. evecf works from the lower triangle alone, so a is made
  // symmetric only afterwards, to be compared with the recombined matrix.
  mirror_lower_triangle(a);
  EXPECT_TRUE(
      near(recombined(eigen.vectors, eigen.values, eigen.vectors), a, 1e-14 * max_norm(eigen.values)));
  EXPECT_TRUE(near(cross_product(eigen.vectors), Matrix::identity(a.cols()), 1e-14));
  EXPECT_TRUE(std::is_sorted(eigen.values.rbegin(), eigen.values.rend()));
}

TEST(Spectra, DecomposeRegularSingularAndBadlyScaledMatrices) {
  for (const Index n : {1, 2, 5, 24}) {
    for (const double scale : {1.0, 1e-200, 1e200}) {
      for (const auto& [name, a] : assorted_matrices(n, n)) {
        SCOPED_TRACE(name + " of order " + std::to_string(n));
        expect_svd(times(scale, a));
        expect_eigensystem(times(scale, a));
      }
    }
    for (const auto& [name, a] : assorted_matrices(n + 7, n)) expect_svd(a);
  }
  for (int seed = 0; seed < 300; ++seed) {
    expect_svd(integer_matrix(4, 4, 1, seed));
    expect_eigensystem(integer_matrix(4, 4, 1, seed));
  }
}

TEST(Spectra, RefuseWhatTheyCannotDecompose) {
  using Limits = std::numeric_limits<double>;
  // The bad element lies below the diagonal, in the triangle that evecf reads.
  for (const double bad : {Limits::infinity(), Limits::quiet_NaN()}) {
    EXPECT_FALSE(svdecomp(Matrix::of({{1, 2}, {bad, 3}})));
    EXPECT_FALSE(evecf(Matrix::of({{1, 2}, {bad, 3}})));
  }
  // A matrix with fewer rows than columns is refused.
  EXPECT_FALSE(svdecomp(Matrix(2, 3)));
}

TEST(GeneralisedInverse, TreatsRoundingNoiseAsZero) {
  // The rows are evenly spaced, so the rank is 2 and the third singular value is mere rounding.
  // Its reciprocal would swamp the inverse if it were not treated as 0.
  const GeneralisedInverse result = ginv(Matrix::of({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})).value();
  EXPECT_EQ(result.rank, 2);
  EXPECT_TRUE(near(times(36, result.inverse), Matrix::of({{-23, -6, 11}, {-2, 0, 2}, {19, 6, -7}}), 1e-12));
  EXPECT_EQ(ginv(Matrix(3, 2))->inverse, Matrix(2, 3));
}

}  // namespace
}  // namespace zub
