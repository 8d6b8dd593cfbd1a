#include <algorithm>

#include "numeric/minimise/minimise.h"
#include "numeric/minimise/points.h"

namespace zub {
namespace {

using namespace points;

/// The size of the probes around a supposed minimum, and of the simplex after a restart, relative to `SLen`.
constexpr double restart_scale = 0.001;

/// The point at `t` on the line that runs from `from` (0) to `to` (1).
Point between(const Point& from, const Point& to, double t) { return moved(from, t, difference(to, from)); }

class SimplexSearch : MinimisationProblem {
 public:
  explicit SimplexSearch(const MinimisationProblem& problem) : MinimisationProblem(problem) {}

  std::optional<Minimum> run(Point start) {
    observer.begin_table();
    for (double size = settings.SLen;; size = restart_scale * settings.SLen) {
      if (failed(build(start, size)) || failed(iterate())) return std::nullopt;
      const ValuedPoint& best = vertices_[lowest()];
      result_.Par = best.x;
      result_.FMin = best.value;
      if (result_.Iter >= settings.MxIter) {
        result_.LConv = Convergence::iteration_limit;
        return result_;
      }

      const auto probe = probe_around(best);
      if (!probe) return std::nullopt;
      if (probe->value == best.value) return result_;
      observer.restart();
      start = probe->x;
    }
  }

 private:
  std::optional<ValuedPoint> evaluated(Point x) {
    const auto value = objective.value_at(x);
    if (!value) return std::nullopt;
    last_value_ = *value;
    return ValuedPoint{std::move(x), *value};
  }

  Status place(ValuedPoint& vertex, Point x) {
    auto point = evaluated(std::move(x));
    if (!point) return Status::failed;
    vertex = std::move(*point);
    return Status::ok;
  }

  /// A vertex at the distance `size` from `start` along each axis, and `start` itself.
  Status build(const Point& start, double size) {
    vertices_.resize(start.size() + 1);
    if (failed(place(vertices_.back(), start))) return Status::failed;
    for (Index j = 0; j < std::ssize(start); ++j) {
      Point corner = start;
      corner[j] += size;
      if (failed(place(vertices_[j], std::move(corner)))) return Status::failed;
    }
    return Status::ok;
  }

  /// Takes steps until the values at the vertices agree or the iterations are used up.
  Status iterate() {
    for (;;) {
      for (int count = 0; count < settings.CCheck; ++count) {
        if (failed(step())) return Status::failed;
      }
      const double spread = variance();
      result_.measures.CValV = spread;
      observer.iteration({++result_.Iter, last_value_, spread});
      if (spread <= settings.TOLV || result_.Iter >= settings.MxIter) return Status::ok;
    }
  }

  /// Replaces the highest vertex by reflection, expansion or contraction, or else shrinks the simplex.
  Status step() {
    const Index low = lowest();
    const Index high = highest();
    ValuedPoint& worst = vertices_[high];
    const Point centre = centroid_without(high);
    const auto reflected = evaluated(between(centre, worst.x, -1));
    if (!reflected) return Status::failed;

    if (reflected->value < vertices_[low].value) {
      const auto expanded = evaluated(between(centre, reflected->x, 2));
      if (!expanded) return Status::failed;
      worst = expanded->value < reflected->value ? *expanded : *reflected;
      return Status::ok;
    }

    const Index beaten = std::ranges::count_if(
        vertices_, [&](const ValuedPoint& vertex) { return vertex.value > reflected->value; });
    if (beaten > 0) worst = *reflected;
    if (beaten > 1) return Status::ok;

    const auto contracted = evaluated(between(centre, worst.x, 0.5));
    if (!contracted) return Status::failed;
    if (contracted->value > worst.value) return shrink_towards(vertices_[low].x);
    worst = *contracted;
    return Status::ok;
  }

  /// `centre` is a copy, since it is one of the vertices that are replaced.
  Status shrink_towards(Point centre) {
    for (ValuedPoint& vertex : vertices_) {
      if (failed(place(vertex, between(centre, vertex.x, 0.5)))) return Status::failed;
    }
    return Status::ok;
  }

  /// The first point a small step along an axis from `best` that is clearly lower; `best` if there is none.
  std::optional<ValuedPoint> probe_around(const ValuedPoint& best) {
    const double distance = restart_scale * settings.SLen;
    for (Index i = 0; i < std::ssize(best.x); ++i) {
      for (const double offset : {distance, -distance}) {
        Point x = best.x;
        x[i] += offset;
        auto probe = evaluated(std::move(x));
        if (!probe || best.value - probe->value > settings.TOLF) return probe;
      }
    }
    return best;
  }

  Index lowest() const {
    return std::ranges::min_element(vertices_, {}, &ValuedPoint::value) - vertices_.begin();
  }
  Index highest() const {
    return std::ranges::max_element(vertices_, {}, &ValuedPoint::value) - vertices_.begin();
  }

  Point centroid_without(Index left_out) const {
    const Index n = std::ssize(vertices_) - 1;
    Point centre(n);
    for (Index j = 0; j <= n; ++j) {
      if (j == left_out) continue;
      for (Index i = 0; i < n; ++i) centre[i] += vertices_[j].x[i];
    }
    for (double& coordinate : centre) coordinate /= n;
    return centre;
  }

  double variance() const {
    double sum = 0;
    for (const ValuedPoint& vertex : vertices_) sum += vertex.value;
    const double mean = sum / std::ssize(vertices_);
    double squares = 0;
    for (const ValuedPoint& vertex : vertices_) squares += (vertex.value - mean) * (vertex.value - mean);
    return squares / (std::ssize(vertices_) - 1);
  }

  Array<ValuedPoint> vertices_;
  double last_value_ = 0;  ///< of the most recent evaluation, which the progress table shows
  Minimum result_;
};

}  // namespace

std::optional<Minimum> ffmin2(const MinimisationProblem& problem, Array<double> start) {
  return SimplexSearch(problem).run(std::move(start));
}

}  // namespace zub
