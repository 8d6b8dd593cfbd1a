#pragma once

// The terms of a parametric likelihood. A unit is one piece of an episode, at risk of one transition. Its
// term depends on the parameters only through a few linear predictors, so a model differentiates by those,
// and `UnitSums` carries the derivatives on to the parameters.

#include <algorithm>
#include <limits>
#include <span>

#include "estimate/model_function.h"
#include "events/rate/layout.h"
#include "events/rate/parametric/dual.h"

namespace zub::events {

struct Unit {
  const TransitionParameters& layout;
  std::span<const double> TPar;  ///< all parameters of the model
  std::span<const double> x;     ///< what each is multiplied with: its covariate, or 1 for a constant
  double ts = 0;                 ///< start of the piece
  double tf = 0;                 ///< its end
  double entry = 0;              ///< start of its episode
  bool event = false;            ///< it ends with this transition

  /// The linear predictor that some parameters make up.
  double predictor(ParameterRange range) const {
    double sum = 0;
    for (Index k = range.first; k < range.end(); ++k) sum += TPar[k] * x[k];
    return sum;
  }
};

/// Adds weighted units to the sums of one evaluation. Predictors are named by their parameters.
class UnitSums {
 public:
  /// `x` is where the units will keep their covariates.
  UnitSums(ModelSums& sums, std::span<const double> x)
      : sums_(sums), x_(x), unit_gradient_(sums.report_unit ? x.size() : 0) {}

  bool wants_slopes() const { return sums_.LGrad; }
  bool wants_curvatures() const { return sums_.LSec; }

  void begin_unit(double weight) { weight_ = weight; }

  void end_unit(Index current_case) {
    if (sums_.report_unit) {
      sums_.report_unit({sums_.NOCUsed, current_case, weight_, unit_gradient_});
      std::fill(unit_gradient_.begin(), unit_gradient_.end(), 0);
    }
    ++sums_.NOCUsed;
  }

  /// The log likelihood so far.
  double value() const { return static_cast<double>(value_); }

  void add_value(double value) { value_ += weight_ * value; }

  /// Says that the likelihood cannot be computed at these parameters.
  void reject() { value_ = -std::numeric_limits<double>::infinity(); }

  /// Adds the first derivative by a predictor. Only if `wants_slopes`.
  void add_slope(ParameterRange range, double slope) {
    const double weighted = weight_ * slope;
    for (Index k = range.first; k < range.end(); ++k) sums_.Grad[k] += weighted * x_[k];
    if (unit_gradient_.empty()) return;
    for (Index k = range.first; k < range.end(); ++k) unit_gradient_[k] += slope * x_[k];
  }

  /// Adds the second derivative by a predictor. Only if `wants_curvatures`.
  void add_curvature(ParameterRange range, double curvature) {
    sums_.hessian.add_outer_product(weight_ * curvature, range.of(x_), range.first);
  }

  /// Adds the second derivative by two predictors. Only if `wants_curvatures`.
  void add_curvature(ParameterRange later, ParameterRange earlier, double curvature) {
    sums_.hessian.add_cross_product(weight_ * curvature, later.of(x_), later.first, earlier.of(x_),
                                    earlier.first);
  }

  /// Adds a term with the derivatives that are wanted; its variables are these predictors.
  template <int N>
  void add(const Dual<N>& term, std::span<const ParameterRange> predictors) {
    add_value(term.value);
    for (int i = 0; i < N; ++i) add_slope(predictors[i], term.slope[i]);
    if (!wants_curvatures()) return;
    for (int i = 0; i < N; ++i) {
      for (int j = 0; j < i; ++j)
        add_curvature(predictors[i], predictors[j], term.curvature[packed_index(i, j)]);
      add_curvature(predictors[i], term.curvature[packed_index(i, i)]);
    }
  }

 private:
  ModelSums& sums_;
  std::span<const double> x_;
  double weight_ = 1;
  long double value_ = 0;        ///< the last steps of a search compare sums that differ in their last digits
  Array<double> unit_gradient_;  ///< empty unless the engine asks for each unit's gradient
};

}  // namespace zub::events
