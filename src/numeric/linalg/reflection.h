#pragma once

#include <span>

#include "base/array.h"

namespace zub {

/// A Householder reflection that acts on the element `pivot` and on those from `first` on. Its vector is `up`
/// at the pivot; the other elements stay where they were when the reflection was built.
struct Reflection {
  Index pivot = 0;
  Index first = 0;
  double up = 0;
  double image = 0;  ///< the pivot element of the reflected vector; 0 stands for the identity

  /// Reflects `c`. `u` is the vector that the reflection was built from.
  void apply(std::span<const double> u, std::span<double> c) const;
};

/// Builds the reflection that gathers the elements of `u` from `first` on into its element `pivot`, which is
/// the only one changed (algorithm H12 of Lawson and Hanson, Solving Least Squares Problems, 1974).
Reflection lhh12(std::span<double> u, Index pivot, Index first);

}  // namespace zub
