#pragma once

#include "base/matrix.h"
#include "numeric/linalg/lsei_code.h"

namespace zub {

struct LeastDistance {
  LseiCode code = LseiCode::solved;
  Array<double> x;       ///< w, then z
  double wnorm = 0;      ///< |w|
  Array<Index> binding;  ///< the inequalities that keep w from being shorter
};

/// The least projected distance problem: minimise |w| subject to G w + H z >= y, where w has `n1` elements
/// and `rows` holds [G H y]. It is solved through its dual, a nonnegative least-squares problem (Hanson and
/// Haskell, 1982).
LeastDistance lpdp(Matrix rows, Index n1);

}  // namespace zub
