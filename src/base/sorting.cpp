#include "base/sorting.h"

#include <array>
#include <bit>
#include <cstdint>

namespace zub {
namespace {

constexpr Index few_items = 512;  // below this, comparing beats counting
constexpr int digit_bits = 11;
constexpr std::uint64_t digit_mask = (1 << digit_bits) - 1;

/// An integer whose order is that of `sorts_before`. Negating, rather than inverting, the bits of a negative
/// number keeps its trailing zeros, so that 4-byte and whole values differ in few digits.
std::uint64_t ordered_bits(double value) {
  constexpr std::uint64_t sign = std::uint64_t{1} << 63;
  if (std::isnan(value)) return std::uint64_t{0xfff8} << 48;  // just beyond infinity
  const auto magnitude = std::bit_cast<std::uint64_t>(std::abs(value));
  return value < 0 ? sign - magnitude : sign + magnitude;
}

/// Least-significant-digit radix sort of `keys`, carrying `order` along. Digits in which all keys agree
/// are left out.
void radix_sort(Array<std::uint64_t>& keys, Order& order) {
  std::uint64_t varying = 0;
  for (const std::uint64_t key : keys) varying |= key ^ keys[0];

  Array<std::uint64_t> moved_keys(keys.size());
  Order moved_order(order.size());
  for (int shift = 0; shift < 64 && varying >> shift != 0; shift += digit_bits) {
    shift += std::countr_zero(varying >> shift);
    std::array<Index, digit_mask + 1> next{};
    for (const std::uint64_t key : keys) ++next[key >> shift & digit_mask];
    std::exclusive_scan(next.begin(), next.end(), next.begin(), Index{0});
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

Order identity_order(Index n) {
  Order order(n);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

void sort_by_key(Order& order, std::span<const double> keys) {
  const auto before = [keys](int i, int j) { return sorts_before(keys[i], keys[j]); };
  if (std::is_sorted(order.begin(), order.end(), before)) return;
  if (std::ssize(order) < few_items) return std::stable_sort(order.begin(), order.end(), before);
  Array<std::uint64_t> bits(order.size());
  for (Index i = 0; i < std::ssize(order); ++i) bits[i] = ordered_bits(keys[order[i]]);
  radix_sort(bits, order);
}

void sortd(std::span<double> values) {
  if (std::ssize(values) < few_items) return std::stable_sort(values.begin(), values.end(), sorts_before);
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
