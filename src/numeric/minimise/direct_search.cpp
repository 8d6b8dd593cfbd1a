#include <cmath>

#include "base/constants.h"
#include "numeric/minimise/minimise.h"
#include "numeric/minimise/points.h"

namespace zub {
namespace {

using namespace points;

class DirectSearch : MinimisationProblem {
 public:
  explicit DirectSearch(const MinimisationProblem& problem) : MinimisationProblem(problem) {}

  std::optional<Minimum> run(Point start) {
    observer.begin_table();
    for (double x : start) steps_.push_back(settings.SLen * (std::abs(x) >= EPSI1 ? std::abs(x) : 1));
    const auto value = objective.value_at(start);
    if (!value) return std::nullopt;
    base_ = {std::move(start), *value};

    double step_length = settings.SLen;
    for (int iteration = 1;; ++iteration) {
      if (failed(exhaust_step_length())) return std::nullopt;
      observer.iteration({iteration, base_.value, step_length});
      if (moves_ >= most_pattern_moves) return result(iteration, Convergence::endless_fall);
      if (step_length <= settings.TOLS) return result(iteration, Convergence::reached);
      if (iteration >= settings.MxIter) return result(iteration, Convergence::iteration_limit);
      step_length *= settings.SRed;
      steps_ = scaled(settings.SRed, steps_);
    }
  }

 private:
  Minimum result(int iterations, Convergence outcome) const {
    return {.Par = base_.x, .FMin = base_.value, .Iter = iterations, .LConv = outcome};
  }

  /// Moves the base until the present steps gain nothing more.
  Status exhaust_step_length() {
    moves_ = 0;
    while (moves_ < most_pattern_moves) {
      ValuedPoint trial = base_;
      if (failed(explore(trial))) return Status::failed;
      if (trial.value >= base_.value) break;

      while (trial.value < base_.value && moves_ < most_pattern_moves) {
        if (failed(pattern_move(trial))) return Status::failed;
        if (trial.value < base_.value && !is_a_step_from_base(trial.x)) return Status::ok;
      }
    }
    return Status::ok;
  }

  /// Tries a step either way along each coordinate in turn, and keeps those that lower the value.
  Status explore(ValuedPoint& point) {
    for (Index i = 0; i < std::ssize(steps_); ++i) {
      const double origin = point.x[i];
      for (const bool reversed : {false, true}) {
        if (reversed) steps_[i] = -steps_[i];
        point.x[i] = origin + steps_[i];
        const auto value = objective.value_at(point.x);
        if (!value) return Status::failed;
        if (*value < point.value) {
          point.value = *value;
          break;
        }
        point.x[i] = origin;
      }
    }
    return Status::ok;
  }

  /// Makes `trial` the base, and replaces it by the best point around one as far again in the same direction.
  Status pattern_move(ValuedPoint& trial) {
    ++moves_;
    const Point progress = difference(trial.x, base_.x);
    for (Index i = 0; i < std::ssize(steps_); ++i) {
      steps_[i] = progress[i] > 0 ? std::abs(steps_[i]) : -std::abs(steps_[i]);
    }
    base_ = trial;
    trial.x = moved(base_.x, 1, progress);
    const auto value = objective.value_at(trial.x);
    if (!value) return Status::failed;
    trial.value = *value;
    return explore(trial);
  }

  /// Whether `x` differs from the base by more than rounding errors.
  bool is_a_step_from_base(const Point& x) const {
    for (Index i = 0; i < std::ssize(x); ++i) {
      if (std::abs(x[i] - base_.x[i]) > 0.5 * std::abs(steps_[i])) return true;
    }
    return false;
  }

  ValuedPoint base_{};
  Point steps_;    ///< for each coordinate, with the sign to be tried first
  int moves_ = 0;  ///< pattern moves since the steps were last shortened
};

}  // namespace

std::optional<Minimum> ffmin1(const MinimisationProblem& problem, Array<double> start) {
  return DirectSearch(problem).run(std::move(start));
}

}  // namespace zub
