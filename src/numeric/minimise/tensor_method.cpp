/*
 * Minimises a function by line searches along the steps that a quadratic or a tensor model
 * proposes. `x_` and `here_` describe the current iterate, `way_back_` and `previous_` the one
 * before. A pass of the loop completes the Hessian, searches, moves if a point was found, and only
 * then tests for an end, since the test reads the new gradient and the step just taken. A failed
 * evaluation ends the run without a result.
 */
#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "numeric/linalg/vectors.h"
#include "numeric/minimise/backtracking.h"
#include "numeric/minimise/finite_differences.h"
#include "numeric/minimise/minimise.h"
#include "numeric/minimise/modified_cholesky.h"
#include "numeric/minimise/tensor_model.h"

namespace zub {
namespace {

using namespace points;

constexpr double longest_relative_step = 1000;  ///< times the length of the start vector, or times 1
constexpr int most_longest_steps = 5;           ///< in a row; then the function is taken to fall without end

class TensorSearch : MinimisationProblem {
 public:
  // `limits_` is declared before `x_`, so `start` is measured before it is moved away. A start of
  // length 0.2 gives a step limit of 1000, one of length 50 gives 50000.
  TensorSearch(const MinimisationProblem& problem, Point start)
      : MinimisationProblem(problem),
        limits_{longest_relative_step * std::max(dnrm2(start), 1.0), settings.TOLSP},
        rnoise_(std::max(std::pow(10.0, -settings.PMNDIGIT), EPSI)),
        x_(std::move(start)) {}

  std::optional<Minimum> ts_min() {
    if (failed(evaluate_with_gradient())) return std::nullopt;
    observer.begin_table();
    ts_prn(dnrm2(here_.gradient), 0);

    std::optional<Convergence> outcome;
    if (dnrm2(here_.gradient) <= settings.TOLSG) {
      // A small plain norm ends the run before the first step, but the verdict may be
      // `no_improvement`: a gradient of 5e-6 at a parameter of 10 scales to 5e-5 if the value is
      // within 1, above the default tolerance of 1e-5.
      outcome = scaled_gradient() <= settings.TOLSG ? Convergence::reached : Convergence::no_improvement;
    }
    while (!outcome) {
      if (failed(find_hessian())) return std::nullopt;
      ++iteration_;
      const auto search = search_next_point();
      if (!search || (search->found && failed(move_to(search->point)))) return std::nullopt;
      outcome = optstp(*search);
      if (iteration_ > 1 || !outcome) ts_prn(measures_.TOLSGF.value_or(0), measures_.TOLSPF.value_or(0));
    }
    // The last move may have left `here_` without a Hessian; one that is already there is kept.
    // This has to come before `here_` is moved into the result.
    if (failed(find_hessian())) return std::nullopt;

    Minimum minimum{x_, here_.value, iteration_, *outcome, measures_};
    if (settings.TSDERIV == EvaluationLevel::value) minimum.numerical_derivatives = std::move(here_);
    return minimum;
  }

 private:
  ValuedPoint point() const { return {x_, here_.value}; }

  Status evaluate_with_gradient() {
    auto evaluation = objective.at(x_, settings.TSDERIV);
    if (!evaluation) return Status::failed;
    here_ = std::move(*evaluation);
    return settings.TSDERIV == EvaluationLevel::value ? find_numerical_gradient() : Status::ok;
  }

  Status move_to(const ValuedPoint& next) {
    way_back_ = difference(x_, next.x);
    x_ = next.x;
    // Keeping just the value leaves the Hessian empty, which tells `find_hessian` to compute it
    // anew. `previous_` takes along the gradient that `mkmdl` compares with the new one.
    previous_ = std::exchange(here_, {.value = next.value});
    return settings.TSDERIV == EvaluationLevel::value ? find_numerical_gradient() : evaluate_with_gradient();
  }

  Status find_numerical_gradient() {
    auto gradient = fstofd(objective, point(), rnoise_);
    if (!gradient) return Status::failed;
    here_.gradient = std::move(*gradient);
    return Status::ok;
  }

  /// Completes `here_` by second differences unless it has its Hessian.
  Status find_hessian() {
    if (here_.hessian.order() == 0) {
      auto hessian = sndofd(objective, point(), rnoise_);
      if (!hessian) return Status::failed;
      here_.hessian = std::move(*hessian);
    }
    if (observer.details()) observer.show("Hessian", here_.hessian.full());
    return Status::ok;
  }

  ModelMinima propose_steps() const {
    // The first iteration has no previous point to fit, so it takes the Newton step even under the
    // tensor model.
    if (settings.MINA == Minimiser::tensor_model && iteration_ > 1) {
      return slvmdl(mkmdl(here_, previous_, way_back_));
    }
    const auto L = choldr(here_.hessian.full());
    if (!L) return {};
    return {.newton = newton_step(*L, here_.gradient)};
  }

  /// Searches along the tensor step, if it leads downhill, and along the Newton step; the lower point wins.
  std::optional<BacktrackResult> search_next_point() {
    const ModelMinima steps = propose_steps();
    BacktrackResult best{point()};
    for (const auto& step : {steps.tensor, steps.newton}) {
      if (!step) continue;
      auto search = lnsrch(objective, point(), here_.gradient, *step, limits_);
      if (!search) return std::nullopt;
      // The tensor step is searched first, so its point stays on equal values; a Newton value of
      // 2.9 against 3.0 replaces it.
      if (!best.found || search->point.value < best.point.value) best = std::move(*search);
    }
    return best;
  }

  /// The stopping test after a line search; nothing to go on.
  std::optional<Convergence> optstp(const BacktrackResult& search) {
    measures_ = {};
    if (!search.found) return Convergence::step_search_failed;
    const double gradient = scaled_gradient();
    measures_.TOLSPF = relative_length(way_back_, x_);
    observer.show("Scaled parameter change", *measures_.TOLSPF);

    if (gradient <= settings.TOLSG || *measures_.TOLSPF <= settings.TOLSP) return Convergence::reached;
    if (iteration_ >= settings.MxIter) return Convergence::iteration_limit;
    // One shorter step sets the count back to 0, so four longest steps, a shorter one and four
    // more do not end the run.
    longest_steps_ = search.max_step_taken ? longest_steps_ + 1 : 0;
    if (longest_steps_ >= most_longest_steps) return Convergence::step_search_failed;
    return std::nullopt;
  }

  /// Measures the largest relative change of the function per relative change of a parameter.
  double scaled_gradient() {
    double largest = 0;
    for (Index i = 0; i < std::ssize(x_); ++i) {
      // The floors of 1 keep a parameter near 0 from hiding its gradient, and the quotient below
      // finite at a value of 0. A gradient of 0.002 at a parameter of 50 and a value of 200 gives
      // 0.1 / 200 = 0.0005.
      largest = std::max(largest, std::abs(here_.gradient[i]) * std::max(std::abs(x_[i]), 1.0));
    }
    measures_.TOLSGF = largest / std::max(std::abs(here_.value), 1.0);
    observer.show("\nScaled gradient", *measures_.TOLSGF);
    return *measures_.TOLSGF;
  }

  /// Reports a line of the progress table.
  void ts_prn(double gradient_measure, double step_measure) {
    observer.iteration({iteration_, here_.value, gradient_measure, step_measure});
    observer.show("\nParameter", x_);
    observer.show("Gradient", here_.gradient);
  }

  StepLimits limits_;
  double rnoise_;  ///< the relative error of function values
  Point x_;
  Evaluation here_;
  Evaluation previous_;
  Point way_back_;  ///< from `x_` to the previous iterate
  int iteration_ = 0;
  int longest_steps_ = 0;  ///< in a row
  FinalMeasures measures_;
};

}  // namespace

std::optional<Minimum> ffmin7(const MinimisationProblem& problem, Array<double> start) {
  return TensorSearch(problem, std::move(start)).ts_min();
}

}  // namespace zub
