#pragma once

#include "base/matrix.h"
#include "numeric/linalg/lsei_code.h"

namespace zub {

struct NonnegativeSolution {
  LseiCode code = LseiCode::solved;  ///< or `iteration_limit`, with the last iterate in x
  Array<double> x;
  double rnorm = 0;  ///< the norm of the residuals of all rows
};

/// Minimises |A x - b| subject to E x = f and to x[j] >= 0 for all but the first `l` unknowns. `w` holds the
/// `me` rows [E f] and then the rows [A b]. The equalities are enforced by a very large weight, in the
/// active-set method of Lawson and Hanson (Haskell and Hanson, 1981); when they cannot be met, x comes as
/// close as it can.
NonnegativeSolution wnnls(const Matrix& w, Index me, Index l);

/// Whether `x` meets the first `me` rows of `w` within the relative tolerance `EPSI1`.
bool meets_equalities(const Matrix& w, Index me, std::span<const double> x);

}  // namespace zub
