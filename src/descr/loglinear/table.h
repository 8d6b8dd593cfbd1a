#pragma once

// The multi-way contingency table of loglin: cells ordered with the last dimension varying fastest.

#include <cstdint>
#include <optional>

#include "base/array.h"
#include "base/matrix.h"
#include "base/writer.h"
#include "command/parameters.h"

namespace zub::loglinear {

inline constexpr Index max_dimensions = 26;  ///< named A to Z

/// `ContingencyTable`.
struct ContingencyTable {
  Array<Index> CTNCat;               ///< per dimension: its number of categories
  Array<Array<std::int64_t>> CTCat;  ///< per dimension: its values, ascending; the last is the reference
  Array<std::int64_t> CTFreq;        ///< per cell: the observed count
  Array<double> CTSCAL;              ///< per cell: the sum of the scale variable; empty without scale=
  std::int64_t CTNum = 0;            ///< the total count

  Index NDIM() const { return std::ssize(CTNCat); }
  Index NCTab() const { return std::ssize(CTFreq); }
  bool has_scale() const { return !CTSCAL.empty(); }

  /// The category index (from 0) of dimension `d` in cell `cell`.
  Index category(Index cell, Index d) const {
    Index stride = 1;
    for (Index e = NDIM() - 1; e > d; --e) stride *= CTNCat[e];
    return cell / stride % CTNCat[d];
  }

  /// The category indices of every cell, one cell to a row (`CTVal`, as indices).
  Grid<int> category_indices() const;
};

/// Builds the table from the variables of the right-hand side (`ll_tab`) and prints its structure.
[[nodiscard]] std::optional<ContingencyTable> ll_tab(const ParameterStore& pm, const IntegerFormat& nfmt);

/// Writes the table, a line to a cell (`prn_ctab(1)`).
void write_table(Writer& out, const ContingencyTable& table, const IntegerFormat& nfmt);

/// Writes the residual table of a model (`prn_ctab(2)`).
void write_residual_table(Writer& out, const ContingencyTable& table, const IntegerFormat& nfmt,
                          std::span<const double> fitted, std::span<const double> residuals);

}  // namespace zub::loglinear
