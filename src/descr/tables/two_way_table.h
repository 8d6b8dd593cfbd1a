#pragma once

// A table of frequencies by two variables, X down and Y across, and its measures of association.

#include <string_view>
#include <vector>

#include "base/matrix.h"
#include "numeric/pattern_counter.h"

namespace zub::descr {

/// The sums of a table.
struct Margins {
  Array<double> rows;
  Array<double> cols;
  double total = 0;
};

Margins margins_of(const Matrix& cells);

struct TwoWayTable {
  Array<CategoryValue> row_values;  ///< ascending
  Array<CategoryValue> col_values;
  Matrix cells;
  Margins sums;
};

/// Lays out patterns of two values.
TwoWayTable cross_tabulate(const CategoryTable& pairs);

/// The tests of independence.
struct ChiSquare {
  Index small_cells = 0;         ///< with a frequency below 5
  Index small_expectations = 0;  ///< with an expected frequency below 5
  Index df = 0;
  bool defined = true;  ///< no expected frequency is 0
  double pearson = 0;
  double likelihood_ratio = 0;
};

/// For a table of at least two rows and columns, with a positive total and no negative cell.
ChiSquare chi_square(const TwoWayTable& table);

struct AssociationMeasure {
  std::string_view name;
  double value;
};

/// The measures that are defined for such a table, given its positive Pearson statistic. Those that can only
/// be positive are left out when they are 0.
std::vector<AssociationMeasure> association_measures(const TwoWayTable& table, double pearson);

}  // namespace zub::descr
