/*
 * Sorts through permutations: the functions for doubles start from `identity_order` and let
 * `sort_by_key` rearrange it, which for long unsorted input ends in `radix_sort`. Sorting by
 * several keys relies on stability, with the least important key sorted first.
 */
#include "base/sorting.h"

#include <array>
#include <bit>

namespace zub {
namespace {

constexpr int digit_bits = 11;
constexpr unsigned digit_mask = (1 << digit_bits) - 1;

// Least significant digit first.
template <class Key>
void sort_by_digits(Array<Key>& keys, Order& order) {
  Key varying = 0;
  // Collects the bits in which some key differs from the first. Without keys it stays 0, and no
  // pass is made.
  for (const Key key : keys) varying |= key ^ keys[0];

  Array<Key> moved_keys(keys.size());
  Order moved_order(order.size());
  // The width is tested first because shifting by the full width is undefined.
  for (int shift = 0; shift < std::numeric_limits<Key>::digits && varying >> shift != 0;
       shift += digit_bits) {
    // Moves on to the next differing bit, which the loop condition guarantees. If only bits 12 and
    // 13 vary, one pass at shift 12 suffices.
    shift += std::countr_zero(static_cast<Key>(varying >> shift));
    std::array<Index, digit_mask + 1> next{};
    for (const Key key : keys) ++next[key >> shift & digit_mask];
    // Turns counts into starting places: 2, 0, 3 become 0, 2, 2.
    std::exclusive_scan(next.begin(), next.end(), next.begin(), Index{0});
    // Going upwards keeps equal digits in their earlier order, which the later passes depend on.
    for (Index i = 0; i < std::ssize(keys); ++i) {
      const Index place = next[keys[i] >> shift & digit_mask]++;
      moved_keys[place] = keys[i];
      moved_order[place] = order[i];
    }
    keys.swap(moved_keys);
    order.swap(moved_order);
  }
}

}  // namespace

void radix_sort(Array<std::uint64_t>& keys, Order& order) { sort_by_digits(keys, order); }
void radix_sort(Array<std::uint32_t>& keys, Order& order) { sort_by_digits(keys, order); }

Order identity_order(Index n) {
  Order order(n);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

void sortd(std::span<double> values) {
  if (std::ssize(values) < few_items) return std::stable_sort(values.begin(), values.end(), sorts_before);
  // `gather` builds a separate array, so writing back cannot overwrite values still to be read.
  const Array<double> sorted = gather(values, sortdp(values));
  std::copy(sorted.begin(), sorted.end(), values.begin());
}

Order sortdp(std::span<const double> keys) {
  Order order = identity_order(std::ssize(keys));
  sort_by_key(order, keys);
  return order;
}

Order sortdpi(std::span<const int> keys) { return sortdp(Array<double>(keys.begin(), keys.end())); }

Order sortdp2(std::span<const double> first, std::span<const double> second) {
  Order order = sortdp(second);
  sort_by_key(order, first);
  return order;
}

Order sortdpn(const Matrix& table, std::span<const int> key_columns) {
  Order order = identity_order(table.rows());
  for (Index k = std::ssize(key_columns) - 1; k >= 0; --k) sort_by_key(order, table.column(key_columns[k]));
  return order;
}

}  // namespace zub
