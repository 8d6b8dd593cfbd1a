#pragma once

// Sorting. Every sort here is stable and puts not-a-number values last.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

#include "base/array.h"
#include "base/matrix.h"

namespace zub {

/// A permutation: the positions of some items in sorted order, or a list of cases.
using Order = Array<int>;

/// `<` as a consistent order of all doubles.
inline bool sorts_before(double a, double b) { return a < b || (std::isnan(b) && !std::isnan(a)); }

/// 0, 1, ..., n - 1.
Order identity_order(Index n);

/// The positions 0 to n - 1 sorted by `before(i, j)`.
template <class Before>
Order sorted_order(Index n, Before before) {
  Order order = identity_order(n);
  std::stable_sort(order.begin(), order.end(), before);
  return order;
}

/// Sorts `order` by ascending `keys[order[i]]`, in linear time. To sort by several keys, call it for each
/// of them, the most important last.
void sort_by_key(Order& order, std::span<const double> keys);

/// Sorts `values` in ascending order.
void sortd(std::span<double> values);

/// The positions of `keys` in ascending order.
Order sortdp(std::span<const double> keys);
Order sortdpi(std::span<const int> keys);

/// The positions in ascending order of `first`, and among equals of `second`.
Order sortdp2(std::span<const double> first, std::span<const double> second);

/// The rows of `table` in lexicographic order of the columns `key_columns`.
Order sortdpn(const Matrix& table, std::span<const int> key_columns);

/// values[order[0]], values[order[1]], ...
template <class Values>
Array<typename Values::value_type> gather(const Values& values, std::span<const int> order) {
  Array<typename Values::value_type> result;
  result.reserve(order.size());
  for (const int position : order) result.push_back(values[position]);
  return result;
}

}  // namespace zub
