#pragma once

// Why a Hessian where a search ended is not positive definite, which decides the advice that follows it.

#include "numeric/minimise/split_packed_symmetric.h"

namespace zub {

/// How a symmetric matrix fails to be safely positive definite.
enum class Indefiniteness {
  singular,            ///< its smallest eigenvalue is negligible beside the largest: a flat direction
  negative_curvature,  ///< an eigenvalue is clearly negative: a direction in which the function falls
};

/// The eigenvalues of `matrix`, measured against the largest magnitude among them: one below -`EPSI1` times
/// that is clearly negative. For a matrix that failed the Cholesky test of the Newton step, whose smallest
/// eigenvalue is then at most that share of the largest.
Indefiniteness indefiniteness(const SplitPackedSymmetric& matrix);

}  // namespace zub
