/*
 * A Householder reflection gathers a vector's length in its pivot element, and the untouched tail
 * of `u` must be kept for applying it to other vectors.
 */
#include "numeric/linalg/reflection.h"

#include <cmath>

#include "numeric/linalg/vectors.h"

namespace zub {

void Reflection::apply(std::span<const double> u, std::span<double> c) const {
  if (image == 0) return;
  const std::span<const double> tail = u.subspan(first);
  // `up * image` is minus half the squared length of the reflection's vector.
  const double factor = (c[pivot] * up + ddot(tail, c.subspan(first))) / up / image;
  c[pivot] += factor * up;
  daxpy(factor, tail, c.subspan(first));
}

Reflection lhh12(std::span<double> u, Index pivot, Index first) {
  if (first >= std::ssize(u)) return {};
  const double length = std::hypot(u[pivot], dnrm2(u.subspan(first)));
  if (length == 0) return {};
  // The sign opposite to the pivot's spares `up` any cancellation: (3, 4) gives the image -5 and
  // `up` 8.
  const double image = u[pivot] > 0 ? -length : length;
  const Reflection reflection{.pivot = pivot, .first = first, .up = u[pivot] - image, .image = image};
  u[pivot] = image;
  return reflection;
}

}  // namespace zub
