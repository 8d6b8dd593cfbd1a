#pragma once

// Products of matrices and vectors. The inner dimensions must agree.

#include <span>

#include "base/matrix.h"

namespace zub {

/// A B.
Matrix matrix_product(const Matrix& a, const Matrix& b);

/// A x.
Array<double> matrix_product(const Matrix& a, std::span<const double> x);

/// A'B.
Matrix transposed_product(const Matrix& a, const Matrix& b);

/// A'x.
Array<double> transposed_product(const Matrix& a, std::span<const double> x);

/// A'A, exactly symmetric.
Matrix cross_product(const Matrix& a);

/// Copies the lower triangle of a square matrix into the upper one.
void mirror_lower_triangle(Matrix& a);

}  // namespace zub
