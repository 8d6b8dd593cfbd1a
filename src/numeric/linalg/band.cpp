/*
 * Sums, multiplies and solves with a symmetric band matrix, stored as its lower half. `bandet`
 * overwrites it with the factor L that `bansol` reads, so `times` must come before.
 */
#include "numeric/linalg/band.h"

#include <cmath>

#include "numeric/linalg/vectors.h"

namespace zub {

// `v` may have at most as many elements as the band is wide.
void SymmetricBand::add_outer_product(Index first, double factor, std::span<const double> v) {
  for (Index i = 0; i < std::ssize(v); ++i) {
    for (Index j = 0; j <= i; ++j) (*this)(first + i, first + j) += factor * v[i] * v[j];
  }
}

void SymmetricBand::add(double factor, const SymmetricBand& other) {
  daxpy(factor, other.rows_.values(), rows_.values());
}

Array<double> SymmetricBand::times(std::span<const double> x) const {
  const SymmetricBand& a = *this;
  Array<double> product(x.size());
  for (Index i = 0; i < rows_.rows(); ++i) {
    product[i] = a(i, i) * x[i];
    for (Index j = first_column(i); j < i; ++j) {
      product[i] += a(i, j) * x[j];
      product[j] += a(i, j) * x[i];
    }
  }
  return product;
}

bool SymmetricBand::bandet() {
  SymmetricBand& a = *this;
  for (Index i = 0; i < rows_.rows(); ++i) {
    for (Index j = first_column(i); j <= i; ++j) {
      double rest = a(i, j);
      // Row j starts no later than row i: with width 3, i = 5 and j = 4, only k = 3 contributes.
      for (Index k = first_column(i); k < j; ++k) rest -= a(i, k) * a(j, k);
      // The negated test fails NaN too; earlier rows are already overwritten by then.
      if (j == i && !(rest > 0 && std::isfinite(rest))) return false;
      a(i, j) = j < i ? rest / a(j, j) : std::sqrt(rest);
    }
  }
  return true;
}

Array<double> SymmetricBand::bansol(Array<double> b) const {
  const SymmetricBand& factor = *this;
  for (Index i = 0; i < rows_.rows(); ++i) {
    for (Index j = first_column(i); j < i; ++j) b[i] -= factor(i, j) * b[j];
    b[i] /= factor(i, i);
  }
  // Row i of L is column i of L', so each solved b[i] is taken out of the equations above.
  for (Index i = rows_.rows() - 1; i >= 0; --i) {
    b[i] /= factor(i, i);
    for (Index j = first_column(i); j < i; ++j) b[j] -= factor(i, j) * b[i];
  }
  return b;
}

}  // namespace zub
