#pragma once

// Points and directions as values.

#include <span>

#include "base/array.h"

namespace zub::points {

using Point = Array<double>;

/// x + t direction.
inline Point moved(std::span<const double> x, double t, std::span<const double> direction) {
  Point result(x.size());
  for (Index i = 0; i < std::ssize(x); ++i) result[i] = x[i] + t * direction[i];
  return result;
}

/// x - y.
inline Point difference(std::span<const double> x, std::span<const double> y) { return moved(x, -1, y); }

inline Point scaled(double factor, std::span<const double> x) {
  Point result(x.begin(), x.end());
  for (double& element : result) element *= factor;
  return result;
}

/// A point and the function's value there.
struct ValuedPoint {
  Point x;
  double value;
};

}  // namespace zub::points
