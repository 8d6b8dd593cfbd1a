/*
 * Provides repeatable matrices and tolerant comparisons for the numerical tests. The random,
 * integer, low-rank and graded matrices are all drawn from random_matrix, so shape and seed fix
 * their elements and a failing seed can be run again. The comparisons return a gtest result that
 * names the first differing element. Their tolerance is absolute, so a caller whose matrices vary
 * in size has to scale it.
 */
#pragma once

// Matrices to test with, and comparisons of matrices.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/matrix.h"
#include "numeric/linalg/products.h"
#include "numeric/linalg/vectors.h"

namespace zub::samples {

/// Elements spread evenly over (-1, 1), the same on every machine.
inline Matrix random_matrix(Index rows, Index cols, std::uint64_t seed = 1) {
  Matrix a(rows, cols);
  // Unsigned arithmetic wraps modulo 2^64 by definition, which the generator relies on.
  std::uint64_t state = seed * 0x9e3779b97f4a7c15U;
  for (double& value : a.values()) {
    state = state * 6364136223846793005U + 1442695040888963407U;
    // The upper 53 bits fit a double exactly. Scaling by 2^-52 spreads them from 0 to just below
    // 2, and subtracting 1 centres them.
    value = std::ldexp(static_cast<double>(state >> 11), -52) - 1;
  }
  return a;
}

/// Whole numbers from -limit to limit: ties, zeros and degenerate problems abound.
inline Matrix integer_matrix(Index rows, Index cols, int limit, std::uint64_t seed) {
  Matrix a = random_matrix(rows, cols, seed);
  // With limit 1 the factor is 1.49, so rounding gives -1, 0 or 1 in nearly equal shares and never
  // 2.
  for (double& value : a.values()) value = std::round(value * (limit + 0.49));
  return a;
}

inline Matrix matrix_of_rank(Index rows, Index cols, Index rank, std::uint64_t seed = 1) {
  // The inner dimension bounds the rank, and a rank of 0 gives the zero matrix. The second seed
  // differs so that the factors are not drawn alike.
  return matrix_product(random_matrix(rows, rank, seed), random_matrix(rank, cols, seed + 1));
}

inline Matrix diagonal(std::span<const double> values) {
  Matrix a(std::ssize(values), std::ssize(values));
  for (Index i = 0; i < a.rows(); ++i) a(i, i) = values[i];
  return a;
}

inline Matrix times(double factor, Matrix a) {
  dscal(factor, a.values());
  return a;
}

struct Sample {
  std::string name;
  Matrix a;
};

/// Regular, singular and badly scaled matrices of one shape.
inline std::vector<Sample> assorted_matrices(Index rows, Index cols) {
  Array<double> grades(cols);
  // The exponents run -6, -1, 4, -4, 1, 6 and so on: neighbouring columns differ by powers of ten
  // and are not in order of size.
  for (Index j = 0; j < cols; ++j) grades[j] = std::pow(10.0, static_cast<double>(j * 5 % 13 - 6));
  return {{"random", random_matrix(rows, cols)},
          {"rank 2", matrix_of_rank(rows, cols, 2)},
          {"integers", integer_matrix(rows, cols, 1, 3)},
          {"ones", Matrix(rows, cols, 1.0)},
          {"zero", Matrix(rows, cols)},
          {"graded columns", matrix_product(random_matrix(rows, cols), diagonal(grades))}};
}

inline testing::AssertionResult near(std::span<const double> a, std::span<const double> b, double tolerance) {
  if (a.size() != b.size()) return testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Written as a negation so that a NaN, for which every comparison is false, counts as a
    // difference.
    if (!(std::abs(a[i] - b[i]) <= tolerance)) {
      return testing::AssertionFailure() << "element " << i << ": " << a[i] << " against " << b[i];
    }
  }
  return testing::AssertionSuccess();
}

inline testing::AssertionResult near(const Matrix& a, const Matrix& b, double tolerance) {
  // The row counts are compared first, or a 2 by 3 matrix could pass for a 3 by 2 one with the
  // same elements.
  if (a.rows() != b.rows()) return testing::AssertionFailure() << "rows " << a.rows() << " and " << b.rows();
  return near(a.values(), b.values(), tolerance);
}

}  // namespace zub::samples
