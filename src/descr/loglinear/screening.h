#pragma once

// Screening of a table: tests of all interactions of each order, and the marginal and partial association of
// every subset of dimensions, from models fitted by iterative proportional fitting.

#include "base/number_format.h"
#include "descr/loglinear/table.h"

namespace zub::loglinear {

/// A subset of the dimensions, ascending.
using Configuration = Array<int>;

/// Fitted values of the model with the margins of `configurations`, by iterative proportional fitting from
/// `start` in every cell, until no margin is off by 0.25 or after `mxit` passes (`logscr_fit`).
Array<double> proportional_fit(const ContingencyTable& table, std::span<const Configuration> configurations,
                               double start, int mxit);

/// 2 Σ f log(f/m) over the cells where both are positive (`logscr_lr`).
double likelihood_ratio(const ContingencyTable& table, std::span<const double> fitted);

/// The test of each order and the association of each subset.
struct Screening {
  Array<double> GSQ;  ///< per order 1..D: the statistic
  Array<Index> DGFR;  ///< its degrees of freedom
  struct Association {
    Configuration subset;
    Index df = 0;
    double marginal = 0, partial = 0;
  };
  Array<Association> associations;  ///< by order, then lexicographically
};

Screening screen(const ContingencyTable& table, int mxit);

/// Prints both tables (`logscrn`).
void print_screening(const Screening& screening, Index D, const NumberFormat& tfmt);

}  // namespace zub::loglinear
