/*
 * Rows enter one at a time. For each, a shortest-path search over the columns runs on costs less
 * prices until it reaches a free column; then the prices are adjusted, and the rows along the path
 * move over. The total is summed from the original costs, so the prices do not show in it.
 */
#include "graph/combinatorics/assignment.h"

#include <limits>

namespace zub::graphs {
namespace {

class HungarianMethod {
 public:
  explicit HungarianMethod(const CostTable& costs)
      : costs_(costs), size_(costs.rows()), prices_(size_), row_of_(size_, none), column_of_(size_, none) {}

  /// Assigns one more row, moving others along the cheapest chain that ends in a free column.
  void assign(int new_row) {
    Array<Cost> distance(size_, std::numeric_limits<Cost>::max());
    Array<int> reached_from(size_);
    Order open = identity_order(size_);
    Order settled;
    int column = none;
    for (int row = new_row; row != none; row = row_of_[column]) {
      // A row's own column is its cheapest at current prices, so going on from it never shortens a
      // distance, and settled columns stay final.
      const Cost so_far = column == none ? 0 : distance[column] - reduced(row, column);
      for (const int other : open) {
        if (so_far + reduced(row, other) >= distance[other]) continue;
        distance[other] = so_far + reduced(row, other);
        reached_from[other] = row;
      }
      // At equal distance a free column comes first, which ends the search sooner.
      const auto nearest = std::ranges::min_element(
          open, {}, [&](int other) { return std::pair(distance[other], row_of_[other] != none); });
      column = *nearest;
      open.erase(nearest);
      settled.push_back(column);
    }

    // This has to precede the loop below, which overwrites `column`.
    for (const int other : settled) prices_[other] += distance[other] - distance[column];
    // With the rows (1, 2) and (1, 5), the second row takes column 0 and pushes the first to
    // column 1, for a total of 3.
    while (column != none) {
      row_of_[column] = reached_from[column];
      column = std::exchange(column_of_[reached_from[column]], column);
    }
  }

  const Order& columns() const { return column_of_; }

 private:
  static constexpr int none = -1;

  /// The prices keep each row's own column the cheapest for it.
  Cost reduced(int row, int column) const { return costs_(row, column) - prices_[column]; }

  const CostTable& costs_;
  Index size_;
  Array<Cost> prices_;
  Order row_of_;
  Order column_of_;
};

}  // namespace

Assignment g_aloc(const CostTable& costs) {
  HungarianMethod method(costs);
  for (int row = 0; row < costs.rows(); ++row) method.assign(row);
  Assignment result{method.columns()};
  for (int row = 0; row < costs.rows(); ++row) result.cost += costs(row, result.partner[row]);
  return result;
}

}  // namespace zub::graphs
