#pragma once

// Observations that may be censored, grouped into units with one observation in each of several
// dimensions. What gdf and lsreg1 share.

#include <cstdint>
#include <optional>
#include <span>

#include "base/sorting.h"
#include "command/parameters.h"

namespace zub::censored {

/// The kind of an observation; the numbers are those that files and protocols show.
enum class Observation : std::int8_t {
  exact = 1,
  interval = 2,  ///< between the yl= and the yh= value
  censored = 3,  ///< right-censored: above the yl= value
};

/// A marginal pattern: the dimensions that some units have.
struct MarginalPattern {
  Array<int> dims;     ///< the dimensions, ascending, as indices into `GDFDim`
  Index GDFMUCnt = 0;  ///< units with this pattern
  int GDFMTyp = 1;     ///< 1 all exact, +1 with an interval, +2 with a right-censored observation
  Array<Index> units;  ///< those units, in sorted order

  Index size() const { return std::ssize(dims); }
};

/// Every case of the data matrix, classified and grouped (`CensoredSample`).
struct CensoredSample {
  Array<double> yl;                            ///< the observed values, in case order
  Array<Observation> GDFYTyp;                  ///< the kind of each case
  Index GDFNEX = 0, GDFNINT = 0, GDFNCEN = 0;  ///< the cases of each kind
  bool GDFGRP = false;                         ///< grp= defines units

  // Without grp= every case is a unit of the one dimension, and the arrays of units stay empty.
  Order order;                             ///< the cases sorted by the grp= variables
  Array<int> dim_of;                       ///< per position of `order`: the index of its dimension
  Array<int> GDFDim;                       ///< per dimension: its level value, ascending
  Array<Index> GDFDCnt, GDFDInt, GDFDCen;  ///< per dimension: observations, intervals, right-censored
  Array<Index> GDFPtr;                     ///< per unit: the position of its first case in `order`
  Array<int> GDFULen;                      ///< per unit: its number of observations
  Array<MarginalPattern> patterns;         ///< in order of first appearance

  Index GDFNU = 0;  ///< the number of units

  Index GDFNDim() const { return std::ssize(GDFDim); }
  Index cases() const { return std::ssize(yl); }

  /// The case of unit `unit` in the `k`th dimension of its pattern.
  int case_of(Index unit, Index k) const { return order[GDFPtr[unit] + k]; }
};

/// Classifies every case by yl=, yh= and cen= (`gdf_dcheck`), and prints which variables these are.
[[nodiscard]] std::optional<CensoredSample> gdf_dcheck(const ParameterStore& pm);

/// Forms units, dimensions and marginal patterns from grp= (`gdf_gcheck`), and prints a summary.
[[nodiscard]] Status gdf_gcheck(const ParameterStore& pm, CensoredSample& sample);

/// Kaplan-Meier weights by redistribution to the right. `censored[i]` says whether the i-th value of the
/// sorted order is right-censored; each starts with 1/n and a censored one that is not the last passes
/// all it holds, in equal parts, to all that follow it.
Array<double> redistribute_to_the_right(std::span<const char> censored);

/// Per position of the order: sum of w·y and of w over the positions after it.
struct TailSums {
  Array<double> weighted_values, weights;
};
TailSums tail_sums(std::span<const double> weights, std::span<const double> values);

}  // namespace zub::censored
