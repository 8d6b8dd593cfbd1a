#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "numeric/linalg/vectors.h"
#include "numeric/minimise/minimise.h"
#include "numeric/minimise/search_directions.h"

namespace zub {
namespace {

using namespace points;

// The strong Wolfe conditions.
constexpr double sufficient_decrease = 1e-4;
constexpr double sufficient_flattening = 0.9;

/// The function along the search line, at the step size `alpha`.
struct LinePoint {
  double alpha;
  double rise;  ///< of the value, from the origin of the search
  double slope;
};

/// The next step size to try: the minimum of the cubic through two trials (Davidon), if it lies well inside
/// the interval that they enclose, or else well beyond them on the side to which the function falls.
double interpolate(const LinePoint& previous, const LinePoint& trial) {
  const double width = trial.alpha - previous.alpha;
  const double excess = previous.slope + trial.slope - 3 * (trial.rise - previous.rise) / width;
  const double root =
      std::copysign(std::sqrt(std::max(excess * excess - previous.slope * trial.slope, 0.0)), width);
  const double alpha =
      trial.alpha - width * (trial.slope + root - excess) / (trial.slope - previous.slope + 2 * root);

  constexpr double just_below = 0.99;
  constexpr double just_above = 1.01;
  const auto [shorter, longer] = std::minmax(previous.alpha, trial.alpha);
  if (previous.slope * trial.slope <= 0) {
    return alpha >= just_above * shorter && alpha <= just_below * longer ? alpha : (shorter + longer) / 2;
  }
  if (trial.slope > 0) return alpha > 0 && alpha < just_below * shorter ? alpha : shorter / 2;
  return std::isfinite(alpha) && alpha > just_above * longer ? alpha : 2 * longer;
}

class GradientSearch : MinimisationProblem {
 public:
  GradientSearch(const MinimisationProblem& problem, SearchDirections& directions)
      : MinimisationProblem(problem), directions_(directions) {}

  std::optional<Minimum> run(Point start) {
    observer.begin_table();
    x_ = std::move(start);
    if (failed(restart())) return std::nullopt;
    if (dnrm2(here_.gradient) <= settings.TOLG) return result(Convergence::reached);

    while (iteration_ < settings.MxIter) {
      report_iteration();
      switch (line_search()) {
        case Search::error: return std::nullopt;
        case Search::too_many_trials: return result(Convergence::step_search_limit);
        case Search::step_too_short:
          if (restarted_) return result(Convergence::step_search_failed);
          if (failed(restart())) return std::nullopt;
          continue;
        case Search::accepted: break;
      }
      if (dnrm2(here_.gradient) <= settings.TOLG) {
        observer.iteration({++iteration_, here_.value, dnrm2(here_.gradient)});
        return result(Convergence::reached);
      }
      direction_ = directions_.next(std::move(latest_), here_.gradient);
      if (!(ddot(direction_, here_.gradient) <= 0)) return result(Convergence::no_descent);
    }
    return result(Convergence::iteration_limit);
  }

 private:
  enum class Search { accepted, step_too_short, too_many_trials, error };

  Minimum result(Convergence outcome) const {
    return {x_, here_.value, iteration_, outcome, {.CValG = dnrm2(here_.gradient)}};
  }

  /// Goes on by steepest descent.
  Status restart() {
    auto evaluation = objective.at(x_, EvaluationLevel::gradient);
    if (!evaluation) return Status::failed;
    here_ = std::move(*evaluation);
    direction_ = scaled(-1, here_.gradient);
    directions_.reset();
    restarted_ = true;
    return Status::ok;
  }

  void report_iteration() {
    observer.iteration({++iteration_, here_.value, dnrm2(here_.gradient)});
    observer.show("\nParameter", x_);
    observer.show("Gradient", here_.gradient);
  }

  double first_step_size(double slope) const {
    if (restarted_) return 1 / dnrm2(here_.gradient);
    return directions_.is_scaled() ? 1 : last_step_size_ * last_slope_ / slope;
  }

  /// Moves along `direction_` to a point that meets the Wolfe conditions.
  Search line_search() {
    const LinePoint origin{0, 0, ddot(direction_, here_.gradient)};
    const double length = dnrm2(direction_);
    double alpha = first_step_size(origin.slope);
    observer.remark("Begin line search: alpha = %lg dg=%lg dg1=%lg\n", alpha,
                    restarted_ ? origin.slope : last_slope_, origin.slope);

    LinePoint previous = origin;
    for (int trials = 1;; ++trials) {
      observer.remark("Line search with alpha=%lg step=%lg\n", alpha, length);
      if (trials > settings.MxIt1) return Search::too_many_trials;
      if (!(alpha * length > settings.SMin)) {
        if (restarted_) {
          observer.remark("Line search failed (smin=%lg alpha=%lg step=%lg).\n", settings.SMin, alpha,
                          length);
        }
        return Search::step_too_short;
      }

      Point x = moved(x_, alpha, direction_);
      auto there = objective.at(x, EvaluationLevel::gradient);
      if (!there) return Search::error;
      const LinePoint trial = line_point(origin, alpha, *there);
      if (is_acceptable(origin, trial, trials)) {
        last_step_size_ = alpha;
        last_slope_ = origin.slope;
        move_to(std::move(x), std::move(*there));
        return Search::accepted;
      }

      const bool beyond_a_hump = trial.rise > 0 && trial.slope < 0;
      alpha = beyond_a_hump ? alpha / 3 : interpolate(previous, trial);
      previous = beyond_a_hump ? origin : trial;
    }
  }

  /// Near the minimum the values differ only by rounding errors, while the slopes are still accurate. The
  /// rise is then taken from the slopes (Hager and Zhang 2005).
  LinePoint line_point(const LinePoint& origin, double alpha, const Evaluation& there) const {
    const double slope = ddot(direction_, there.gradient);
    const double measured = there.value - here_.value;
    const double inferred = alpha * (origin.slope + slope) / 2;
    const bool in_noise = std::max(std::abs(measured), std::abs(inferred)) <= EPSI2 * std::abs(here_.value);
    return {alpha, in_noise ? inferred : measured, slope};
  }

  bool is_acceptable(const LinePoint& origin, const LinePoint& trial, int trials) const {
    const double flattening = std::abs(trial.slope / origin.slope);
    if (trial.rise > sufficient_decrease * trial.alpha * origin.slope) return false;
    if (!(flattening <= sufficient_flattening)) return false;
    // Conjugate directions need an accurate minimum along the line, so at least one interpolation.
    return settings.MINA == Minimiser::bfgs || trials > 1 || flattening <= EPSI1;
  }

  void move_to(Point x, Evaluation there) {
    latest_ = {scaled(last_step_size_, direction_), difference(there.gradient, here_.gradient)};
    x_ = std::move(x);
    here_ = std::move(there);
    restarted_ = false;
  }

  SearchDirections& directions_;
  Point x_;
  Evaluation here_;
  Point direction_;
  bool restarted_ = true;  ///< `direction_` is that of steepest descent
  int iteration_ = 0;

  // The last line search that succeeded.
  SecantPair latest_;
  double last_step_size_ = 0;
  double last_slope_ = 0;  ///< at its origin
};

}  // namespace

std::optional<Minimum> ffmin3(const MinimisationProblem& problem, Array<double> start) {
  if (problem.settings.MINA == Minimiser::bfgs) {
    BfgsDirections directions;
    return GradientSearch(problem, directions).run(std::move(start));
  }
  ConjugateDirections directions;
  return GradientSearch(problem, directions).run(std::move(start));
}

}  // namespace zub
