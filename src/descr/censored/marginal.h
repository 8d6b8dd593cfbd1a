#pragma once

// Distribution functions of one dimension: the empirical one of exact values and the Kaplan-Meier estimate
// by redistribution to the right.

#include <span>

#include "base/array.h"

namespace zub::censored {

/// What gdf reports: distribution or survivor function, or expected values (prn=).
enum class Report { distribution = 0, survivor = 1, expected = 2 };

/// A point of an estimated distribution or survivor function.
struct FunctionPoint {
  double value;
  double probability;
};

/// The empirical distribution of exact values (`gdf_edf1`): the distinct values, ascending.
Array<FunctionPoint> gdf_edf1(std::span<const double> values, Report report);

/// The Kaplan-Meier estimate (`gdf_edf2`); `exact[i]` is false for a right-censored value. The distinct
/// values that carry weight, ascending.
Array<FunctionPoint> gdf_edf2(std::span<const double> values, std::span<const char> exact, Report report);

/// The expected value of each observation, in the order given: its own for an exact one and for the
/// largest, else the mean of the values above it under the Kaplan-Meier weights.
Array<double> km_expected_values(std::span<const double> values, std::span<const char> exact);

}  // namespace zub::censored
