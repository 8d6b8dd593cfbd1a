#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "numeric/linalg/cholesky.h"
#include "numeric/linalg/symmetric_eigen.h"
#include "numeric/linalg/vectors.h"
#include "numeric/minimise/minimise.h"
#include "numeric/minimise/points.h"

namespace zub {
namespace {

using namespace points;

/// The Newton direction; nothing when a pivot shows that the Hessian is not safely positive definite, in
/// whatever units the parameters are.
std::optional<Point> chinv(const Evaluation& here) {
  PackedSymmetric factor = pack_lower_triangle(here.hessian.full());
  if (decomp_scale_free(here.hessian.order(), factor) != 0) return std::nullopt;
  Point direction = scaled(-1, here.gradient);
  cholesky_solve(factor, direction);
  return direction;
}

/// The size of a change relative to `reference`, or its absolute size when that is 0.
double relative(double change, double reference) {
  return std::abs(change) / (reference != 0 ? reference : 1);
}

/// The curve x + t Srch + sqrt(t) bend, along which a step size t is sought.
struct SearchPath {
  Point Srch;    ///< the search direction
  Point bend;    ///< a direction of negative curvature; empty for a straight line
  double slope;  ///< the predicted change of the function for t = 1

  Point at(const Point& x, double t) const {
    const Point straight = moved(x, t, Srch);
    return bend.empty() ? straight : moved(straight, std::sqrt(t), bend);
  }
};

class NewtonSearch : MinimisationProblem {
 public:
  explicit NewtonSearch(const MinimisationProblem& problem) : MinimisationProblem(problem) {}

  std::optional<Minimum> run(Point start) {
    observer.begin_table();
    auto first = objective.at(start, EvaluationLevel::hessian);
    if (!first) return std::nullopt;
    x_ = std::move(start);
    here_ = std::move(*first);

    while (iteration_ < settings.MxIter) {
      ++iteration_;
      measure_progress();
      report_iteration();
      if (has_converged()) return result(Convergence::reached);

      const auto path = choose_path();
      if (!path) return result(Convergence::no_eigenvalues);
      const Search search = search_step_size(*path);
      if (search == Search::error) return std::nullopt;
      if (search == Search::step_too_short) return result(Convergence::step_search_failed);
    }
    return result(Convergence::iteration_limit);
  }

 private:
  enum class Search { accepted, step_too_short, error };

  Minimum result(Convergence outcome) const { return {x_, here_.value, iteration_, outcome, measures_}; }

  void measure_progress() {
    measures_.CValG = dnrm2(here_.gradient);
    if (!previous_) return;
    double largest = 0;
    for (Index i = 0; i < std::ssize(x_); ++i) {
      largest = std::max(largest, relative(x_[i] - previous_->x[i], std::abs(x_[i])));
    }
    measures_.CValF = relative(here_.value - previous_->value, previous_->value);
    measures_.CValP = largest;
    observer.show("Change in function value", *measures_.CValF);
    observer.show("Change in parameter estimates", *measures_.CValP);
  }

  void report_iteration() {
    observer.iteration({iteration_, here_.value, *measures_.CValG, measures_.CValP});
    observer.show("\nParameter", x_);
    observer.show("Gradient", here_.gradient);
    observer.show("Hessian", here_.hessian);
  }

  bool has_converged() const {
    const bool gradient_vanishes = *measures_.CValG <= settings.TOLG;
    const bool value_settled = measures_.CValF && std::abs(*measures_.CValF) <= settings.TOLF;
    if (!settings.CritFlg) return gradient_vanishes || value_settled;
    if (settings.Crite == ConvergenceCriterion::gradient_norm) return gradient_vanishes;
    if (settings.Crite == ConvergenceCriterion::function_change) return value_settled;
    return measures_.CValP && *measures_.CValP <= settings.TOLP;
  }

  /// Nothing when eigenvalues are needed and cannot be computed.
  std::optional<SearchPath> choose_path() {
    const auto newton = chinv(here_);
    observer.hessian_examined(here_.hessian, newton.has_value());
    if (!newton) observer.remark("Hessian not positive definite.\n");

    SearchPath path{.Srch = newton ? *newton : scaled(-1, here_.gradient)};
    path.slope = ddot(here_.gradient, path.Srch);
    if (!newton && settings.MINA == Minimiser::newton_curvature) return bent(std::move(path));
    observer.show("Search vector", path.Srch);
    return path;
  }

  /// Bends a path towards the eigenvector of the smallest eigenvalue (McCormick 1977).
  std::optional<SearchPath> bent(SearchPath path) {
    const auto eigen = evecf(here_.hessian.full());
    if (!eigen) return std::nullopt;
    const auto smallest = std::ranges::min_element(eigen->values);
    const Point vector = eigen->vectors.column(smallest - eigen->values.begin());
    observer.show("Minimum eigenvalue", *smallest);
    observer.show("Associated eigenvector", vector);

    path.bend = scaled(ddot(vector, here_.gradient) > 0 ? -1 : 1, vector);
    path.slope += 0.5 * *smallest * ddot(vector, vector);
    return path;
  }

  /// Halves the step until it meets the Armijo condition, and takes it.
  Search search_step_size(const SearchPath& path) {
    observer.remark("Step size search.\n");
    double t = 1;
    do {
      Point x = path.at(x_, t);
      auto there = objective.at(x, settings.STFlg ? EvaluationLevel::value : EvaluationLevel::hessian);
      if (!there) return Search::error;
      if (is_acceptable(there->value, path, t)) {
        if (settings.STFlg) there = objective.at(x, EvaluationLevel::hessian);
        if (!there) return Search::error;
        previous_ = {std::exchange(x_, std::move(x)), here_.value};
        here_ = std::move(*there);
        observer.show("Step size", t);
        return Search::accepted;
      }
      t /= 2;
    } while (t >= settings.SMin && t > 0);
    return Search::step_too_short;
  }

  bool is_acceptable(double value, const SearchPath& path, double t) {
    observer.show("Function value", value);
    const double change = value - here_.value;
    const double demanded = settings.AMue * path.slope * t;
    if (change <= demanded) return true;
    if (path.bend.empty()) {
      observer.show("Change in function value", change);
      observer.show("Armijo test criterion", demanded);
    }
    // Next to the minimum the decrease drowns in rounding errors, which in a long sum exceed `TOLF`.
    // Elsewhere an equal value is a coincidence.
    const double size = std::abs(here_.value);
    const bool is_unchanged = std::abs(change) <= std::max(settings.TOLF, EPSI2 * size);
    return is_unchanged && std::abs(demanded) <= settings.TOLF * std::max(1.0, size);
  }

  Point x_;
  Evaluation here_;
  std::optional<ValuedPoint> previous_;
  int iteration_ = 0;
  FinalMeasures measures_;
};

}  // namespace

std::optional<Minimum> ffmin5(const MinimisationProblem& problem, Array<double> start) {
  return NewtonSearch(problem).run(std::move(start));
}

}  // namespace zub
