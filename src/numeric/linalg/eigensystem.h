#pragma once

#include <complex>

#include "base/matrix.h"

namespace zub {

using Complex = std::complex<double>;

/// The eigenvalues and eigenvectors of a real matrix, in the order in which a method found them. The two
/// members of a complex pair stand next to each other.
struct Eigensystem {
  explicit Eigensystem(Index n) : values(n), vectors(n, n) {}

  /// Stores the vector of values[k]. A real one is given the length 1; a complex one is divided by its first
  /// component of largest modulus, and its conjugate goes to values[k + 1]. False when it is 0 or not finite.
  bool set_vector(Index k, Array<Complex> vector);

  /// Multiplies the eigenvalues by `factor`.
  void scale_values(double factor);

  Array<Complex> values;
  Grid<Complex> vectors;  ///< column k belongs to values[k]; 0 when it was not found
};

/// The largest modulus of the elements.
double largest_modulus(std::span<const Complex> x);

/// A x for the leading columns of `a`, as many as `x` has elements.
Array<Complex> complex_product(const Matrix& a, std::span<const Complex> x);

}  // namespace zub
