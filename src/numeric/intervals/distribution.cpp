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
      : lower_(lower), upper_(upper), by_lower_(sortdp(lower)), by_upper_(sortdp(upper)) {}

  /// G(t) for a t not below the point before.
  double at(double t) {
    for (; begun_ < std::ssize(by_lower_) && lower_[by_lower_[begun_]] < t; ++begun_) {
      add(by_lower_[begun_], 1);
    }
    for (; ended_ < std::ssize(by_upper_) && upper_[by_upper_[ended_]] <= t; ++ended_) {
      add(by_upper_[ended_], -1);
    }
    const long double partial = open_ == 0 ? 0 : t * reciprocal_widths_ - scaled_lower_;
    return static_cast<double>((ended_ + partial) / static_cast<long double>(lower_.size()));
  }

  /// How many intervals begin at or before t, and how many end there: for the bounds of F.
  Index begun_by(double t) {
    while (begun_or_at_ < std::ssize(by_lower_) && lower_[by_lower_[begun_or_at_]] <= t) ++begun_or_at_;
    return begun_or_at_;
  }
  Index ended_by() const { return ended_; }

 private:
  void add(Index j, int sign) {
    const long double width = static_cast<long double>(upper_[j]) - lower_[j];
    reciprocal_widths_ += sign / width;
    scaled_lower_ += sign * lower_[j] / width;
    open_ += sign;
  }

  std::span<const double> lower_, upper_;
  Order by_lower_, by_upper_;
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
  const auto point_of = [&](double value) {
    return static_cast<int>(std::lower_bound(points.begin(), points.end(), value) - points.begin());
  };
  Order lower_point(n), upper_point(n);
  for (Index j = 0; j < n; ++j) {
    lower_point[j] = point_of(lower[j]);
    upper_point[j] = point_of(upper[j]);
  }
  const Order by_lower = sortdpi(lower_point);
  const Order by_upper = sortdpi(upper_point);

  // An interval j with L <= g <= U contributes (F(g) - F(L)) / (F(U) - F(L)) to F(g); one with U < g
  // contributes 1. The first kind are summed as F(g) times the sum of 1 / D less the sum of F(L) / D.
  SelfConsistentDistribution result{std::move(start)};
  const Index m = std::ssize(points);
  Array<double> next(m);
  Array<long double> inverse_mass(n);
  while (true) {
    for (Index j = 0; j < n; ++j) {
      // At least 1/n once F is an update, since interval j moves all of its own share into [L, U].
      const double mass = result.values[upper_point[j]] - result.values[lower_point[j]];
      inverse_mass[j] = mass > 0 ? 1 / static_cast<long double>(mass) : 0;
    }
    long double reciprocal_sum = 0, scaled_sum = 0;
    Index begun = 0, ended = 0, open = 0;
    for (Index k = 0; k < m; ++k) {
      for (; begun < n && lower_point[by_lower[begun]] <= k; ++begun, ++open) {
        const int j = by_lower[begun];
        reciprocal_sum += inverse_mass[j];
        scaled_sum += result.values[lower_point[j]] * inverse_mass[j];
      }
      for (; ended < n && upper_point[by_upper[ended]] < k; ++ended, --open) {
        const int j = by_upper[ended];
        reciprocal_sum -= inverse_mass[j];
        scaled_sum -= result.values[lower_point[j]] * inverse_mass[j];
      }
      const long double partial = open == 0 ? 0 : result.values[k] * reciprocal_sum - scaled_sum;
      next[k] = std::clamp(static_cast<double>((ended + partial) / n), 0.0, 1.0);
    }
    double change = 0;
    for (Index k = 0; k < m; ++k) change = std::max(change, std::abs(next[k] - result.values[k]));
    std::swap(result.values, next);
    if (change <= tolerance) {
      result.converged = true;
      return result;
    }
    if (++result.iterations >= limit) return result;
  }
}

}  // namespace zub
