#pragma once

#include <optional>

#include "base/matrix.h"

namespace zub {

/// A = U diag(w) V' for an m x n matrix A with m >= n.
struct SingularValueDecomposition {
  Array<double> w;  ///< the n singular values in decreasing order
  Matrix u;         ///< m x n with orthonormal columns; empty when not asked for
  Matrix v;         ///< n x n, orthogonal; empty when not asked for
};

enum class SingularVectors { none, both };

/// The singular value decomposition by the method of Golub and Reinsch (1970), in O(m n^2) operations.
/// Nothing when m < n, when an element is not finite, or when one value takes more than 75 sweeps.
std::optional<SingularValueDecomposition> svdecomp(const Matrix& a,
                                                   SingularVectors vectors = SingularVectors::both);

struct GeneralisedInverse {
  Matrix inverse;  ///< n x m
  Index rank = 0;  ///< the number of singular values above m * EPSI times the largest
};

/// The Moore-Penrose inverse of an m x n matrix with m >= n. Nothing when `svdecomp` fails.
std::optional<GeneralisedInverse> ginv(const Matrix& a);

}  // namespace zub
