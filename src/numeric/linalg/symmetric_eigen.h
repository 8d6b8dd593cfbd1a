#pragma once

#include <optional>

#include "base/matrix.h"

namespace zub {

struct SymmetricEigensystem {
  Array<double> values;  ///< in decreasing order
  Matrix vectors;        ///< orthonormal; column k belongs to values[k]
};

/// The eigenvalues and eigenvectors of the symmetric matrix whose lower triangle is that of `a`, by
/// Householder's reduction and the QL algorithm (Wilkinson and Reinsch, Handbook for Automatic Computation
/// II, 1971), in O(n^3) operations. Nothing when an element is not finite or a value takes more than 50
/// iterations.
std::optional<SymmetricEigensystem> evecf(Matrix a);

}  // namespace zub
