// The three methods for general matrices, tested by A v = lambda v and against each other.

#include "numeric/linalg/general_eigen.h"

#include "samples.h"

namespace zub {
namespace {

using namespace samples;

// The tolerance is relative to the root of the sum of squares of a, so one bound serves all
// scales; for a zero matrix it is 0 and the residuals must vanish exactly. The trace is compared
// as well, because A v = lambda v would still hold if one eigenvalue were reported twice in place
// of another.
void expect_eigenpairs(const Matrix& a, const EigenResult& result, double tolerance) {
  ASSERT_EQ(result.code, EigenCode::solved);
  const double size = dnrm2(a.values());
  Complex trace_error = 0;
  for (Index k = 0; k < a.rows(); ++k) {
    const Complex value = result.system.values[k];
    const Array<Complex> vector = result.system.vectors.column(k);
    Array<Complex> residual = complex_product(a, vector);
    double squares = 0;
    for (Index i = 0; i < a.rows(); ++i) {
      residual[i] -= value * vector[i];
      squares += std::norm(vector[i]);
    }
    EXPECT_LE(largest_modulus(residual), tolerance * size);
    // Vectors are normalised in two ways: to a sum of squares of 1 for a real eigenvalue, and to a
    // largest modulus of 1 for a complex one.
    EXPECT_NEAR(value.imag() == 0 ? squares : largest_modulus(vector), 1, 1e-14);
    trace_error += value - a(k, k);
  }
  EXPECT_LE(std::abs(trace_error), tolerance * size);
}

TEST(GeneralEigen, QrMethodsSolveRegularSingularAndBadlyScaledMatrices) {
  for (const Index n : {1, 2, 5, 24}) {
    for (const double scale : {1.0, 1e-200, 1e200}) {
      for (const auto& [name, unscaled] : assorted_matrices(n, n)) {
        SCOPED_TRACE(name + " of order " + std::to_string(n));
        const Matrix a = times(scale, unscaled);
        expect_eigenpairs(a, eigen(a), 1e-9);
        expect_eigenpairs(a, eigen1(a), 1e-9);
      }
    }
  }
}

TEST(GeneralEigen, QrMethodsSolveDefectiveAndCyclicMatrices) {
  for (int seed = 0; seed < 1500; ++seed) {
    SCOPED_TRACE(seed);
    // The elements are -1, 0 and 1 and the order runs through 2 to 6, so repeated eigenvalues turn
    // up often.
    const Matrix a = integer_matrix(2 + seed % 5, 2 + seed % 5, 1, seed);
    expect_eigenpairs(a, eigen(a), 1e-12);
    expect_eigenpairs(a, eigen1(a), 1e-11);
  }
  for (const Index n : {3, 4, 30}) {
    Matrix shift(n, n);
    for (Index i = 1; i < n; ++i) shift(i - 1, i) = 1;
    // With corner 0 the matrix is a single Jordan block: the eigenvalue 0 occurs n times with only
    // one direction. With corner 1 it is a cyclic permutation, whose eigenvalues are the n-th
    // roots of unity; a QR step without a shift leaves it unchanged.
    for (const double corner : {0.0, 1.0}) {
      shift(n - 1, 0) = corner;
      expect_eigenpairs(shift, eigen(shift), 1e-13);
      expect_eigenpairs(shift, eigen1(shift), 1e-13);
    }
  }
}

TEST(GeneralEigen, JacobiMethodSolvesRandomMatrices) {
  for (int seed = 0; seed < 40; ++seed) {
    const Matrix a = random_matrix(1 + seed % 8, 1 + seed % 8, seed);
    expect_eigenpairs(a, eigen2(a, 100), 1e-7);
  }
}

TEST(GeneralEigen, JacobiMethodPairsDistantIndicesAndReportsFailure) {
  // Rows 0 and 2 form the rotation with eigenvalues i and -i, and the 5 stands between them. The
  // method must pair indices that are not neighbours, and it puts the positive imaginary part
  // first.
  const Matrix distant = Matrix::of({{0, 0, 1}, {0, 5, 0}, {-1, 0, 0}});
  const EigenResult result = eigen2(distant, 1);
  expect_eigenpairs(distant, result, 1e-15);
  EXPECT_EQ(result.system.values, (Array<Complex>{{0, 1}, {0, -1}, {5, 0}}));
  EXPECT_EQ(result.passes, 1);
  // 100 passes are allowed, so the code must tell a stall apart from running out of passes, which
  // the next line provokes.
  EXPECT_EQ(eigen2(Matrix::of({{0, 1, 2}, {-1, 0, 3}, {-2, -3, 0}}), 100).code, EigenCode::stalled);
  EXPECT_EQ(eigen2(random_matrix(4, 4), 2).code, EigenCode::pass_limit);
}

TEST(GeneralEigen, ZeroMatrixHasTheUnitVectors) {
  for (const EigenResult& result : {eigen(Matrix(3, 3)), eigen1(Matrix(3, 3)), eigen2(Matrix(3, 3), 1)}) {
    EXPECT_EQ(result.system.vectors, Grid<Complex>::identity(3));
  }
}

}  // namespace
}  // namespace zub
