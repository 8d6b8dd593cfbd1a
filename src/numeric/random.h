#pragma once

// Random numbers. No command sets a seed: every run draws the same sequences.

#include <optional>

namespace zub {

/// Uniform numbers in (0, 1), from three equal generators that run independently. `random1` serves everything
/// but `rdp1`, which draws from `random3`; `random2` is spare.
double random1();
double random2();
double random3();

/// A standard normal deviate by the polar form of the Box-Muller transform, which yields them in pairs.
double normal();

/// A standard normal deviate by Brent's comparison method (CACM Algorithm 488). The first of a run is 0.
double normal1();

/// A Poisson deviate; nothing unless the mean is in (0, 350].
std::optional<int> rdp1(double mean);

}  // namespace zub
