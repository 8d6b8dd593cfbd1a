#include "numeric/intervals/distribution.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "base/sorting.h"

namespace zub {
namespace {

/// Walks ascending points and keeps, for the current point t, the sums that give G(t) without visiting every
/// interval: the intervals that have begun below t and not yet ended contribute (t - L) / (U - L) each, which
/// is t times the sum of 1 / (U - L) less the sum of L / (U - L); the ended ones contribute 1 each.
class SpreadSweep {
 public:
  SpreadSweep(std::span<const double> lower, std::span<const double> upper)
      : by_lower_(gathered(lower, upper, sortdp(lower))), by_upper_(gathered(lower, upper, sortdp(upper))) {}

  /// G(t) for a t not below the point before.
  double at(double t) {
    for (; begun_ < std::ssize(by_lower_) && by_lower_[begun_].lower < t; ++begun_) add(by_lower_[begun_], 1);
    for (; ended_ < std::ssize(by_upper_) && by_upper_[ended_].upper <= t; ++ended_)
      add(by_upper_[ended_], -1);
    const long double partial = open_ == 0 ? 0 : t * reciprocal_widths_ - scaled_lower_;
    return static_cast<double>((ended_ + partial) / static_cast<long double>(by_lower_.size()));
  }

  /// How many intervals begin at or before t, and how many end there: for the bounds of F.
  Index begun_by(double t) {
    while (begun_or_at_ < std::ssize(by_lower_) && by_lower_[begun_or_at_].lower <= t) ++begun_or_at_;
    return begun_or_at_;
  }
  Index ended_by() const { return ended_; }

 private:
  /// An interval with what it adds to the sums, so that the walk reads memory in sequence.
  struct Entry {
    double lower, upper;
    long double reciprocal_width;
  };

  static Array<Entry> gathered(std::span<const double> lower, std::span<const double> upper,
                               const Order& order) {
    Array<Entry> entries;
    entries.reserve(order.size());
    for (const int j : order) {
      entries.push_back({lower[j], upper[j], 1 / (static_cast<long double>(upper[j]) - lower[j])});
    }
    return entries;
  }

  void add(const Entry& entry, int sign) {
    reciprocal_widths_ += sign * entry.reciprocal_width;
    scaled_lower_ += sign * entry.lower * entry.reciprocal_width;
    open_ += sign;
  }

  Array<Entry> by_lower_, by_upper_;
  Index begun_ = 0;        ///< intervals with L < t, in the order by L
  Index begun_or_at_ = 0;  ///< those with L <= t
  Index ended_ = 0;        ///< intervals with U <= t, in the order by U
  Index open_ = 0;         ///< begun and not ended
  long double reciprocal_widths_ = 0;
  long double scaled_lower_ = 0;
};

}  // namespace

Array<double> end_points(std::span<const double> lower, std::span<const double> upper) {
  Array<double> points(lower.begin(), lower.end());
  points.insert(points.end(), upper.begin(), upper.end());
  sortd(points);
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

IntervalDistribution interval_distribution(std::span<const double> lower, std::span<const double> upper) {
  IntervalDistribution result{end_points(lower, upper)};
  const Index m = std::ssize(result.points);
  const double n = static_cast<double>(lower.size());
  result.below.resize(m);
  result.begun.resize(m);
  result.spread.resize(m);
  SpreadSweep sweep(lower, upper);
  for (Index k = 0; k < m; ++k) {
    const double t = result.points[k];
    result.spread[k] = sweep.at(t);
    result.below[k] = static_cast<double>(sweep.ended_by()) / n;
    result.begun[k] = static_cast<double>(sweep.begun_by(t)) / n;
  }
  return result;
}

Array<double> spread_at(std::span<const double> lower, std::span<const double> upper,
                        std::span<const double> at) {
  Array<double> result(at.size());
  SpreadSweep sweep(lower, upper);
  for (const int i : sortdp(at)) result[i] = sweep.at(at[i]);
  return result;
}

std::optional<Array<double>> means_beyond(std::span<const double> lower, std::span<const double> upper) {
  const Array<double> points = end_points(lower, upper);
  const Array<double> g = spread_at(lower, upper, points);
  // G is linear between neighbouring points, so the mass between them has its mean at their midpoint:
  // beyond[s] is twice the first moment of the mass above point s.
  const Index m = std::ssize(points);
  Array<long double> beyond(m + 1);
  for (Index k = m - 2; k >= 0; --k) {
    beyond[k] = beyond[k + 1] + static_cast<long double>(g[k + 1] - g[k]) * (points[k + 1] + points[k]);
  }
  Array<double> means(lower.size());
  for (Index i = 0; i < std::ssize(lower); ++i) {
    const Index s = std::lower_bound(points.begin(), points.end(), lower[i] - EPSI1) - points.begin();
    const double mass = 1 - g[s];
    if (mass <= EPSI) return std::nullopt;
    means[i] = static_cast<double>(0.5 * beyond[s] / mass);
  }
  return means;
}

InnerMeans inner_means(std::span<const double> lower, std::span<const double> upper) {
  const auto means_within = [&](std::span<const double> values) {
    Array<double> sorted(values.begin(), values.end());
    sortd(sorted);
    Array<long double> sums(sorted.size() + 1);  // of the first k sorted values
    for (std::size_t k = 0; k < sorted.size(); ++k) sums[k + 1] = sums[k] + sorted[k];
    Array<double> means(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      const auto first = std::lower_bound(sorted.begin(), sorted.end(), lower[i]) - sorted.begin();
      const auto last = std::upper_bound(sorted.begin(), sorted.end(), upper[i]) - sorted.begin();
      if (last > first) means[i] = static_cast<double>((sums[last] - sums[first]) / (last - first));
    }
    return means;
  };
  return {means_within(lower), means_within(upper)};
}

SelfConsistentDistribution self_consistent(std::span<const double> lower, std::span<const double> upper,
                                           std::span<const double> points, Array<double> start,
                                           double tolerance, int limit) {
  const Index n = std::ssize(lower);
  const Index m = std::ssize(points);
  // The points of each interval's bounds, in the order of the lower bounds, so that a pass reads the
  // estimate nearly in sequence. Sorted bounds find their points in one walk.
  const auto walk = [&](std::span<const double> bounds, const Order& order, auto&& found) {
    Index k = 0;
    for (const int j : order) {
      while (points[k] < bounds[j]) ++k;
      found(j, static_cast<int>(k));
    }
  };
  Order point_of_upper(n);
  walk(upper, sortdp(upper), [&](int j, int k) { point_of_upper[j] = k; });
  Order lower_point, upper_point;
  lower_point.reserve(n);
  upper_point.reserve(n);
  walk(lower, sortdp(lower), [&](int j, int k) {
    lower_point.push_back(k);
    upper_point.push_back(point_of_upper[j]);
  });
  Array<Index> ended(m + 1);  // at k: the intervals with U below point k
  for (const int k : upper_point) ++ended[k + 1];
  for (Index k = 0; k < m; ++k) ended[k + 1] += ended[k];

  // An interval j with L <= g <= U contributes (F(g) - F(L)) / (F(U) - F(L)) to F(g), one with U < g
  // contributes 1. The first kind are summed as F(g) times the sum of 1 / D less the sum of F(L) / D, which
  // difference arrays over the points give for all g at once.
  SelfConsistentDistribution result{std::move(start)};
  Array<double> next(m);
  Array<double> reciprocal(m + 1), scaled(m + 1);  // each point gathers few terms; the sums are long
  while (true) {
    std::fill(reciprocal.begin(), reciprocal.end(), 0);
    std::fill(scaled.begin(), scaled.end(), 0);
    for (Index i = 0; i < n; ++i) {
      const int lo = lower_point[i], hi = upper_point[i];
      // At least 1/n once F is an update, since interval j moves all of its own share into [L, U].
      const double mass = result.values[hi] - result.values[lo];
      if (!(mass > 0)) continue;
      const double inverse = 1 / mass;
      const double weighted = result.values[lo] * inverse;
      reciprocal[lo] += inverse;
      reciprocal[hi + 1] -= inverse;
      scaled[lo] += weighted;
      scaled[hi + 1] -= weighted;
    }
    long double reciprocal_sum = 0, scaled_sum = 0;
    double change = 0;
    for (Index k = 0; k < m; ++k) {
      reciprocal_sum += reciprocal[k];
      scaled_sum += scaled[k];
      const long double partial = result.values[k] * reciprocal_sum - scaled_sum;
      next[k] = std::clamp(static_cast<double>((ended[k] + partial) / n), 0.0, 1.0);
      change = std::max(change, std::abs(next[k] - result.values[k]));
    }
    std::swap(result.values, next);
    if (change <= tolerance) {
      result.converged = true;
      return result;
    }
    if (++result.iterations >= limit) return result;
  }
}

}  // namespace zub
