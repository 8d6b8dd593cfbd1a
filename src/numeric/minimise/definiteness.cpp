#include "numeric/minimise/definiteness.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "numeric/linalg/symmetric_eigen.h"

namespace zub {

Indefiniteness indefiniteness(const SplitPackedSymmetric& matrix) {
  const auto eigen = evecf(matrix.full());
  // The decomposition fails only where its iterations do not settle; the curvature is then not known to be
  // small.
  if (!eigen) return Indefiniteness::negative_curvature;
  if (eigen->values.empty()) return Indefiniteness::singular;
  const double largest = std::max(std::abs(eigen->values.front()), std::abs(eigen->values.back()));
  return eigen->values.back() < -EPSI1 * largest ? Indefiniteness::negative_curvature
                                                 : Indefiniteness::singular;
}

}  // namespace zub
