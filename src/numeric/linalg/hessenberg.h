#pragma once

// The steps of the QR algorithm for real matrices (Francis, 1961), in the form of Wilkinson and Reinsch,
// Handbook for Automatic Computation II, 1971.

#include <utility>

#include "base/matrix.h"
#include "numeric/linalg/eigensystem.h"

namespace zub {

/// A = Z H Z', with Z orthogonal and H zero below its subdiagonal.
struct HessenbergForm {
  Matrix h;
  Matrix z;  ///< without rows when it is not wanted
};

/// Reduces `a` by Householder reflections. Outside the rows and columns `low` to `igh` it is triangular
/// already.
HessenbergForm orthes(Matrix a, Index low, Index igh);

/// One implicit double-shift step on the unreduced block from `first` to `last`, which has three rows or
/// more. `steps` counts those since the last deflation: every tenth takes exceptional shifts, to break
/// cycles.
void francis_step(HessenbergForm& form, Index first, Index last, int steps);

/// The eigenvalues of the 2 x 2 block that starts at `first`. Of a complex pair the first has the positive
/// imaginary part; of real ones the first is the nearer to h(first, first).
std::pair<Complex, Complex> block_eigenvalues(const Matrix& h, Index first);

/// The first row of the block that ends at `last`: there the subdiagonal element, which is set to 0, is at
/// most tolerance(row).
template <class Tolerance>
Index split_off_block(Matrix& h, Index last, Tolerance tolerance) {
  Index first = last;
  while (first > 0 && std::abs(h(first, first - 1)) > tolerance(first)) --first;
  if (first > 0) h(first, first - 1) = 0;
  return first;
}

}  // namespace zub
