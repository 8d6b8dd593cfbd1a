#pragma once

// Plane rotations of weighted rows without square roots (Gentleman, 1973; Hammarling, 1974). A row x with
// the weight d stands for sqrt(d) x, so rows of very different weight keep elements of ordinary size.

#include <span>

namespace zub {

/// The transformation (x, y) := (h11 x + h12 y, h21 x + h22 y).
struct ModifiedRotation {
  double h11 = 1;
  double h12 = 0;
  double h21 = 0;
  double h22 = 1;
};

/// Builds the transformation that zeroes `y1` against `x1`, and updates the positive weights of the two rows.
/// A weight outside [2^-24, 2^24] is moved into its row by powers of two.
ModifiedRotation srotmg(double& d1, double& d2, double x1, double y1);

/// Applies the transformation to two rows.
void srotm(std::span<double> x, std::span<double> y, const ModifiedRotation& h);

}  // namespace zub
