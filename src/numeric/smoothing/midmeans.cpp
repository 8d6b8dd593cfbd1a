/*
 * Smooths values over windows of nearest neighbours, by plain means or by means of the values
 * between two quantiles. For the running midmeans, a window of positions is found around each
 * point, and a sorted copy of its y values is carried along from one point to the next instead of
 * being sorted afresh. The x values get no such sorting, so they must already ascend.
 */
#include "numeric/smoothing/midmeans.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "base/sorting.h"
#include "numeric/statistics.h"

namespace zub {
namespace {

/// The mean of the ascending values from one quantile to another, if there are any.
std::optional<double> mean_between(std::span<const double> sorted, double from, double to) {
  const auto first = std::lower_bound(sorted.begin(), sorted.end(), quantf(sorted, from), sorts_before);
  // Searching from `first` keeps the range from running backwards; values equal to either quantile
  // are included.
  const auto end = std::upper_bound(first, sorted.end(), quantf(sorted, to), sorts_before);
  if (first == end) return std::nullopt;
  return std::accumulate(first, end, 0.0) / static_cast<double>(end - first);
}

/// The lower and the upper semi-midmean; `centre` for one that has no values.
std::pair<double, double> smidmean(std::span<const double> sorted, double centre) {
  // The quartiles of each half, as shares of the whole: 0.25 / 2 = 0.125 and 0.75 / 2 = 0.375,
  // then the same plus 0.5.
  return {mean_between(sorted, 0.125, 0.375).value_or(centre),
          mean_between(sorted, 0.625, 0.875).value_or(centre)};
}

/// The values of a moving window, kept in ascending order.
class SortedWindow {
 public:
  explicit SortedWindow(std::span<const double> values) : values_(values) {}

  // Grows to cover both the old and the new window before it shrinks. Were the front trimmed
  // first, a jump past `end_` would remove values that were never inserted. The result is a view
  // that the next move invalidates.
  std::span<const double> move_to(PointWindow target) {
    while (end_ < target.end()) insert(values_[end_++]);
    while (first_ > target.first) insert(values_[--first_]);
    while (end_ > target.end()) remove(values_[--end_]);
    while (first_ < target.first) remove(values_[first_++]);
    return sorted_;
  }

 private:
  auto place_of(double value) {
    return std::lower_bound(sorted_.begin(), sorted_.end(), value, sorts_before);
  }
  void insert(double value) { sorted_.insert(place_of(value), value); }
  // `value` must be present; among equal values it does not matter which one goes.
  void remove(double value) { sorted_.erase(place_of(value)); }

  std::span<const double> values_;
  Index first_ = 0;
  Index end_ = 0;
  Array<double> sorted_;
};

}  // namespace

PointWindow nneighbor(std::span<const double> x, Index k, Index i) {
  const Index n = std::ssize(x);
  if (k >= n) return {0, n};
  PointWindow window{i, 1};
  for (; window.size < k; ++window.size) {
    // The window can then grow only to the right, which the loop's increment of `size` does by
    // itself.
    if (window.first == 0) continue;
    // With x = 1, 2, 3, i = 1 and k = 2, both distances are 1, so the window becomes positions 0
    // and 1.
    if (window.end() == n || std::abs(x[i] - x[window.first - 1]) <= std::abs(x[window.end()] - x[i])) {
      --window.first;
    }
  }
  return window;
}

Array<double> nnsmooth(std::span<const double> x, Index k) {
  Array<double> smooth(x.begin(), x.end());
  if (k >= std::ssize(x)) return smooth;
  // The means are taken from `x`, not from `smooth`, so values already smoothed do not feed into
  // later ones.
  for (Index i = 0; i < std::ssize(x); ++i) smooth[i] = xmean(nneighbor(x, k, i).of(x));
  return smooth;
}

double midmean(std::span<const double> sorted) { return mean_between(sorted, 0.25, 0.75).value_or(0); }

RunningMidmeans rmidmean(std::span<const double> x, std::span<const double> y, Index k) {
  RunningMidmeans result;
  SortedWindow sliding(y);
  for (Index i = 0; i < std::ssize(x); ++i) {
    const PointWindow window = nneighbor(x, k, i);
    const std::span<const double> sorted_y = sliding.move_to(window);
    result.x.push_back(midmean(window.of(x)));
    result.y.push_back(midmean(sorted_y));
    // A half without values falls back on the midmean of the whole window.
    const auto [lower, upper] = smidmean(sorted_y, result.y.back());
    result.lower.push_back(lower);
    result.upper.push_back(upper);
  }
  return result;
}

}  // namespace zub
