/*
 * Normalises eigenvectors as they are stored, with helpers for complex vectors. The search for the
 * largest modulus takes the first of equals and needs a non-empty input. values[k] must be set
 * before its vector, since its imaginary part decides between one column and two.
 */
#include "numeric/linalg/eigensystem.h"

namespace zub {
namespace {

Index position_of_largest(std::span<const Complex> x) {
  const auto smaller = [](const Complex& a, const Complex& b) { return std::abs(a) < std::abs(b); };
  return std::max_element(x.begin(), x.end(), smaller) - x.begin();
}

}  // namespace

bool Eigensystem::set_vector(Index k, Array<Complex> vector) {
  const Index largest = position_of_largest(vector);
  const Complex pivot = vector[largest];
  double squares = 0;
  // Ratios to the pivot have modulus 1 at most, so their squares cannot overflow: (3, 4) gives
  // 0.5625 + 1 = 1.5625 and the length 4 * 1.25 = 5. A zero vector yields 0 / 0 and is rejected
  // below.
  for (const Complex& component : vector) squares += std::norm(component / pivot);
  if (!std::isfinite(squares)) return false;

  if (values[k].imag() == 0) {
    const double length = std::abs(pivot) * std::sqrt(squares);
    for (Index i = 0; i < vectors.rows(); ++i) vectors(i, k) = vector[i].real() / length;
    return true;
  }
  for (Index i = 0; i < vectors.rows(); ++i) {
    vectors(i, k) = i == largest ? 1 : vector[i] / pivot;
    vectors(i, k + 1) = i == largest ? 1 : std::conj(vectors(i, k));
  }
  return true;
}

void Eigensystem::scale_values(double factor) {
  for (Complex& value : values) value *= factor;
}

double largest_modulus(std::span<const Complex> x) { return std::abs(x[position_of_largest(x)]); }

Array<Complex> complex_product(const Matrix& a, std::span<const Complex> x) {
  Array<Complex> product(a.rows());
  for (Index i = 0; i < a.rows(); ++i) {
    for (Index j = 0; j < std::ssize(x); ++j) product[i] += a(i, j) * x[j];
  }
  return product;
}

}  // namespace zub
