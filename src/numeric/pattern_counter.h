#pragma once

// Counting the distinct patterns, that is tuples of integers, among many.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "base/matrix.h"

namespace zub {

/// One integer of a pattern.
using CategoryValue = std::int64_t;

/// Distinct patterns in ascending lexicographic order, with their frequencies.
struct CategoryTable {
  Grid<CategoryValue> cats;  ///< one pattern to a row
  Array<Index> counts;       ///< how often each occurs
  Array<double> wsums;       ///< the sum of its weights; without weights, its count
  Array<int> category_of;    ///< for each pattern of the input, its row here

  Index size() const { return cats.rows(); }
};

inline constexpr Index any_number_of_categories = std::numeric_limits<int>::max();

/// Counts the rows of `patterns`; nothing when more than `maxcat` are distinct. `weights` is empty or has one
/// entry to a row. Takes constant time for each row, and one sort of the distinct ones.
std::optional<CategoryTable> cfreq(const Grid<CategoryValue>& patterns,
                                   Index maxcat = any_number_of_categories,
                                   std::span<const double> weights = {});

/// The same for equally long columns of real values, which are truncated toward zero.
std::optional<CategoryTable> cfreq1(std::span<const Array<double>> columns,
                                    Index maxcat = any_number_of_categories,
                                    std::span<const double> weights = {});

/// The categories of one column, however many.
CategoryTable count_values(std::span<const double> values, std::span<const double> weights = {});

}  // namespace zub
