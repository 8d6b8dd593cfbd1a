#include "numeric/isotonic.h"

#include <cstddef>

namespace zub {
namespace {

bool has_descent(std::span<const double> values, double tolerance) {
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (values[i] < values[i - 1] - tolerance) return true;
  }
  return false;
}

}  // namespace

void isotonic_regression(std::span<double> values, double tolerance) {
  // A pass pools whole blocks of equal values, each merge one that pooling adjacent violators would make,
  // so the passes end at the unique solution. Each pass but the last merges at least two blocks.
  while (has_descent(values, tolerance)) {
    std::size_t first = 0;
    while (first < values.size()) {
      std::size_t end = first + 1;
      double sum = values[first];
      while (end < values.size() && values[end] <= values[end - 1] + tolerance) sum += values[end++];
      const double mean = sum / static_cast<double>(end - first);
      for (std::size_t i = first; i < end; ++i) values[i] = mean;
      first = end;
    }
  }
}

}  // namespace zub
