/*
 * Finds which integer tuples of a sequence are equal and tabulates them. Each public function
 * wraps its input in a callable that yields the i-th pattern, and count_patterns does the rest. A
 * hash table numbers the distinct patterns by first appearance, one sort puts them in order, and a
 * second pass over the input turns those numbers into sorted rows while it adds up counts and
 * weights.
 */
#include "numeric/pattern_counter.h"

#include <algorithm>

#include "base/conversion.h"
#include "base/sorting.h"

namespace zub {
namespace {

using Pattern = std::span<const CategoryValue>;

/// Numbers patterns in the order of their first appearance: a hash table with linear probing.
class PatternNumbers {
 public:
  explicit PatternNumbers(Index length) : length_(length) {}

  Index size() const { return size_; }
  Pattern pattern(Index number) const { return Pattern(patterns_).subspan(number * length_, length_); }

  // Growing comes before the search because slots_ starts out empty, and because the probing in
  // slot_for ends only if some slot is vacant. A new pattern is copied into patterns_, so the
  // caller may reuse its storage.
  int number_of(Pattern wanted) {
    if (2 * size_ >= std::ssize(slots_)) grow();
    int& slot = slot_for(wanted);
    if (slot == vacant) {
      slot = size_++;
      patterns_.insert(patterns_.end(), wanted.begin(), wanted.end());
    }
    return slot;
  }

 private:
  static constexpr int vacant = -1;

  /// The slot that holds `wanted`, or the vacant one where it belongs.
  int& slot_for(Pattern wanted) {
    constexpr std::uint64_t golden_ratio = 0x9e3779b97f4a7c15;  // Fibonacci hashing
    std::uint64_t hash = 0;
    for (const CategoryValue value : wanted) hash = ((hash ^ (hash >> 32)) + value) * golden_ratio;
    // The highest bits choose the slot: with bits_ at 8 the shift is 56 and the index lies in 0 to
    // 255.
    std::size_t at = hash >> (64 - bits_);
    const auto holds_another = [&](int slot) {
      return slot != vacant && std::ranges::mismatch(wanted, pattern(slot)).in1 != wanted.end();
    };
    while (holds_another(slots_[at])) at = (at + 1) & (slots_.size() - 1);
    return slots_[at];
  }

  // Makes 256 slots at first and four times as many later, 1024 once 128 patterns are stored. The
  // numbers already given out stay valid.
  void grow() {
    bits_ += 2;
    slots_.assign(std::size_t{1} << bits_, vacant);
    for (int number = 0; number < size_; ++number) slot_for(pattern(number)) = number;
  }

  Index length_;
  int size_ = 0;
  int bits_ = 6;
  Array<CategoryValue> patterns_;
  Array<int> slots_;  ///< 2^bits_ of them, at most half in use
};

/// Counts `count` patterns of `length` integers; `pattern_at(i)` gives the i-th.
template <class PatternAt>
std::optional<CategoryTable> count_patterns(Index count, Index length, PatternAt pattern_at, Index maxcat,
                                            std::span<const double> weights) {
  PatternNumbers numbers(length);
  Array<int> category_of(count);
  for (Index i = 0; i < count; ++i) {
    category_of[i] = numbers.number_of(pattern_at(i));
    if (numbers.size() > maxcat) return std::nullopt;
  }

  const Index size = numbers.size();
  const Order order = sorted_order(size, [&](int i, int j) {
    return std::ranges::lexicographical_compare(numbers.pattern(i), numbers.pattern(j));
  });
  CategoryTable table{{size, length}, Array<Index>(size), Array<double>(size), std::move(category_of)};
  Array<int> row_of(size);
  // For single values 7, 3, 7 the numbers are 0, 1, 0 and the order is 1, 0. So row_of becomes 1,
  // 0, and category_of ends as 1, 0, 1 with counts 1 and 2.
  for (int row = 0; row < size; ++row) {
    std::ranges::copy(numbers.pattern(order[row]), table.cats.row(row).begin());
    row_of[order[row]] = row;
  }
  for (Index i = 0; i < count; ++i) {
    const int row = row_of[table.category_of[i]];
    table.category_of[i] = row;
    ++table.counts[row];
    table.wsums[row] += weights.empty() ? 1 : weights[i];
  }
  return table;
}

}  // namespace

std::optional<CategoryTable> cfreq(const Grid<CategoryValue>& patterns, Index maxcat,
                                   std::span<const double> weights) {
  const auto pattern_at = [&](Index i) { return patterns.row(i); };
  return count_patterns(patterns.rows(), patterns.cols(), pattern_at, maxcat, weights);
}

std::optional<CategoryTable> cfreq1(std::span<const Array<double>> columns, Index maxcat,
                                    std::span<const double> weights) {
  // One buffer serves all rows, so a returned pattern holds only until the next call.
  Array<CategoryValue> pattern(columns.size());
  const auto pattern_at = [&](Index i) {
    for (std::size_t j = 0; j < columns.size(); ++j) pattern[j] = saturated_int<CategoryValue>(columns[j][i]);
    return Pattern(pattern);
  };
  const Index count = columns.empty() ? 0 : std::ssize(columns.front());
  return count_patterns(count, std::ssize(columns), pattern_at, maxcat, weights);
}

CategoryTable count_values(std::span<const double> values, std::span<const double> weights) {
  CategoryValue value = 0;
  const auto pattern_at = [&](Index i) {
    value = saturated_int<CategoryValue>(values[i]);
    return Pattern(&value, 1);
  };
  // The distinct values are counted in an int and the limit is the largest int, so a table is
  // always returned.
  return *count_patterns(std::ssize(values), 1, pattern_at, any_number_of_categories, weights);
}

}  // namespace zub
