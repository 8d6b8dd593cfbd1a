#pragma once

// Sorting. Every sort here is stable and puts not-a-number values last.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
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

/// An integer whose order is that of `sorts_before`. Negating, rather than inverting, the bits of a negative
/// number keeps its trailing zeros, so that 4-byte and whole values differ in few digits.
inline std::uint64_t ordered_bits(double value) {
  constexpr std::uint64_t sign = std::uint64_t{1} << 63;
  if (std::isnan(value)) return std::uint64_t{0xfff8} << 48;  // just beyond infinity
  const auto magnitude = std::bit_cast<std::uint64_t>(std::abs(value));
  return value < 0 ? sign - magnitude : sign + magnitude;
}

/// Sorts `keys`, carrying `order` along, in linear time; stable. Digits in which all keys agree are left
/// out.
void radix_sort(Array<std::uint64_t>& keys, Order& order);
void radix_sort(Array<std::uint32_t>& keys, Order& order);

/// Below this many items comparing beats counting.
inline constexpr Index few_items = 512;

/// Sorts `items` by ascending `key_of(item)`, a double, in linear time; stable. The keys are read where
/// they lie, so that a caller needs no array of them.
template <class KeyOf>
void sort_by(Order& items, KeyOf key_of) {
  const auto before = [&](int a, int b) { return sorts_before(key_of(a), key_of(b)); };
  if (std::is_sorted(items.begin(), items.end(), before)) return;
  if (std::ssize(items) < few_items) return std::stable_sort(items.begin(), items.end(), before);

  // Keys that differ only within 32 neighbouring bits, as times in whole days do, sort by those bits alone,
  // in half the room.
  const std::uint64_t first = ordered_bits(key_of(items[0]));
  std::uint64_t varying = 0;
  for (const int item : items) varying |= ordered_bits(key_of(item)) ^ first;
  const int lowest = std::countr_zero(varying);
  if (varying >> lowest <= std::numeric_limits<std::uint32_t>::max()) {
    Array<std::uint32_t> bits(items.size());
    for (Index i = 0; i < std::ssize(items); ++i) {
      bits[i] = static_cast<std::uint32_t>(ordered_bits(key_of(items[i])) >> lowest);
    }
    return radix_sort(bits, items);
  }
  Array<std::uint64_t> bits(items.size());
  for (Index i = 0; i < std::ssize(items); ++i) bits[i] = ordered_bits(key_of(items[i]));
  radix_sort(bits, items);
}

/// Sorts `order` by ascending `keys[order[i]]`, in linear time. To sort by several keys, call it for each
/// of them, the most important last.
inline void sort_by_key(Order& order, std::span<const double> keys) {
  sort_by(order, [keys](int i) { return keys[i]; });
}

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
