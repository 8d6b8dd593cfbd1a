#include "base/narrow_rows.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zub {
namespace {

/// Asks for the `count` values from `first` on to be brought into the cache, as the next rows are read
/// while the caller works on the rows before them.
template <class Value>
void prefetch(const Array<Value>& values, Index first, Index count) {
  constexpr Index line = 64 / sizeof(Value);
  const Index end = std::min(first + count, std::ssize(values));
  for (Index i = first; i < end; i += line) __builtin_prefetch(values.data() + i);
}

/// Two values that the processor converts, compares and subtracts at once, each exactly as alone.
using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));
using FloatPair = float __attribute__((vector_size(2 * sizeof(float))));
using DifferencePair = std::uint64_t __attribute__((vector_size(2 * sizeof(std::uint64_t))));

/// The largest float, twice.
constexpr DoublePair largest_pair{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};

}  // namespace

NarrowRows::NarrowRows(Index rows, Index columns)
    : rows_(rows), columns_(columns), floats_(cell_count(rows, columns)) {}

void NarrowRows::set_row(Index row, std::span<const double> values) {
  const Index first = row * columns_;
  if (narrow_) {
    float* const to = floats_.data() + first;
    // The bits of the differences, all 0 where each value reads back unchanged; one that is not a number
    // gives one that is not either. Two values at a time, as `as_float` takes each.
    DifferencePair difference_pair{0, 0};
    Index j = 0;
    for (; j + 1 < columns_; j += 2) {
      DoublePair pair;
      std::memcpy(&pair, &values[j], sizeof pair);
      const DoublePair clamped = pair < -largest_pair  ? -largest_pair
                                 : largest_pair < pair ? largest_pair
                                                       : pair;
      const FloatPair narrowed = __builtin_convertvector(clamped, FloatPair);
      std::memcpy(to + j, &narrowed, sizeof narrowed);
      difference_pair |= std::bit_cast<DifferencePair>(__builtin_convertvector(narrowed, DoublePair) - pair);
    }
    std::uint64_t differences = difference_pair[0] | difference_pair[1];
    for (; j < columns_; ++j) {
      to[j] = as_float(values[j]);
      differences |= std::bit_cast<std::uint64_t>(static_cast<double>(to[j]) - values[j]);
    }
    if (differences == 0) return;
    // The doubles take the row's values anew.
    widen();
  }
  std::copy_n(values.begin(), columns_, doubles_.begin() + first);
}

void NarrowRows::set_column(Index first, Index column, std::span<const double> values) {
  const Index count = std::ssize(values);
  const Index start = first * columns_ + column;
  if (narrow_) {
    float* const to = floats_.data() + start;
    std::uint64_t differences = 0;  // as in `set_row`
    for (Index i = 0; i < count; ++i) {
      const float value = as_float(values[i]);
      to[i * columns_] = value;
      differences |= std::bit_cast<std::uint64_t>(static_cast<double>(value) - values[i]);
    }
    if (differences == 0) return;
    widen();
  }
  double* const to = doubles_.data() + start;
  for (Index i = 0; i < count; ++i) to[i * columns_] = values[i];
}

void NarrowRows::set_column(Index first, Index column, std::span<const float> values) {
  const Index count = std::ssize(values);
  const Index start = first * columns_ + column;
  if (narrow_) {
    float* const to = floats_.data() + start;
    for (Index i = 0; i < count; ++i) to[i * columns_] = values[i];
  } else {
    double* const to = doubles_.data() + start;
    for (Index i = 0; i < count; ++i) to[i * columns_] = values[i];
  }
}

void NarrowRows::copy_rows(Index first, std::span<double> to) const {
  // Apart from the loops that call it, where it would compete with them for the registers.
  const Index begin = first * columns_;
  const Index count = std::ssize(to);
  if (narrow_) {
    std::copy_n(floats_.begin() + begin, count, to.begin());
    prefetch(floats_, begin + count, count);
  } else {
    std::copy_n(doubles_.begin() + begin, count, to.begin());
    prefetch(doubles_, begin + count, count);
  }
}

void NarrowRows::widen() {
  doubles_.assign(floats_.begin(), floats_.end());
  release(floats_);
  narrow_ = false;
}

}  // namespace zub
