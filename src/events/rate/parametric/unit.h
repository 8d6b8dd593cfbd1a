#pragma once

// The terms of a parametric likelihood. A unit is one piece of an episode, at risk of one transition. Its
// term depends on the parameters only through a few linear predictors, so a model differentiates by those,
// and `UnitSums` carries the derivatives on to the parameters.

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <vector>

#include "estimate/model_function.h"
#include "events/rate/layout.h"
#include "events/rate/parametric/dual.h"
#include "events/rate/parametric/moment.h"
#include "numeric/minimise/derivative_batch.h"

namespace zub::events {

struct Unit {
  const TransitionParameters& layout;
  std::span<const double> TPar;     ///< all parameters of the model
  std::span<const double> x;        ///< what each is multiplied with: its covariate, or 1 for a constant
  double ts = 0;                    ///< start of the piece
  double tf = 0;                    ///< its end
  double entry = 0;                 ///< start of its episode
  bool event = false;               ///< it ends with this transition
  double log_tf = Moment::unknown;  ///< the logarithm of `tf`, if known; see `Moment`

  Moment start() const { return {ts}; }
  Moment end() const { return {tf, log_tf}; }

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
      : sums_(sums), x_(x), unit_gradient_(sums.report_unit ? x.size() : 0), batched_(!sums.report_unit) {}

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

  /// To be called after the last unit, before the sums are read.
  void end_pass() { end_batches(); }

  /// The log likelihood so far.
  double value() const { return static_cast<double>(value_); }

  void add_value(double value) { value_ += weight_ * value; }

  /// Says that the likelihood cannot be computed at these parameters.
  void reject() { value_ = -std::numeric_limits<double>::infinity(); }

  /// Adds the first derivative by a predictor. Only if `wants_slopes`.
  void add_slope(ParameterRange range, double slope) {
    end_batches();
    const double weighted = weight_ * slope;
    for (Index k = range.first; k < range.end(); ++k) sums_.Grad[k] += weighted * x_[k];
    if (unit_gradient_.empty()) return;
    for (Index k = range.first; k < range.end(); ++k) unit_gradient_[k] += slope * x_[k];
  }

  /// Adds the second derivative by a predictor. Only if `wants_curvatures`.
  void add_curvature(ParameterRange range, double curvature) {
    end_batches();
    sums_.hessian.add_outer_product(weight_ * curvature, range.of(x_), range.first);
  }

  /// Adds the second derivative by two predictors. Only if `wants_curvatures`.
  void add_curvature(ParameterRange later, ParameterRange earlier, double curvature) {
    end_batches();
    sums_.hessian.add_cross_product(weight_ * curvature, later.of(x_), later.first, earlier.of(x_),
                                    earlier.first);
  }

  /// Adds a term with the derivatives that are wanted; its variables are these predictors.
  template <int N>
  void add(const Dual<N>& term, std::span<const ParameterRange> predictors) {
    add_value(term.value);
    if (DerivativeBatch* batch = batch_for(predictors)) {
      std::array<double, N> slopes;
      for (int i = 0; i < N; ++i) slopes[i] = weight_ * term.slope[i];
      std::array<double, packed_size(N)> curvatures;
      for (int k = 0; k < packed_size(N); ++k) curvatures[k] = weight_ * term.curvature[k];
      batch->add(x_, slopes, curvatures);
      return;
    }
    for (int i = 0; i < N; ++i) add_slope(predictors[i], term.slope[i]);
    if (!wants_curvatures()) return;
    for (int i = 0; i < N; ++i) {
      for (int j = 0; j < i; ++j)
        add_curvature(predictors[i], predictors[j], term.curvature[packed_index(i, j)]);
      add_curvature(predictors[i], term.curvature[packed_index(i, i)]);
    }
  }

 private:
  /// The batch of the units whose predictors these are; none when their derivatives are added one unit
  /// at a time.
  DerivativeBatch* batch_for(std::span<const ParameterRange> predictors) {
    if (last_batch_ >= 0 && batches_[last_batch_].predictors == predictors.data()) {
      return &batches_[last_batch_].batch;
    }
    return find_batch(predictors);
  }
  DerivativeBatch* find_batch(std::span<const ParameterRange> predictors);

  /// Adds what the batches hold to the sums, and all units from now on one at a time. A batch keeps the
  /// order of the units only among its own: it must not meet another one or units added one at a time.
  void end_batches() {
    if (batched_) end_batches_now();
  }
  void end_batches_now();

  /// A batch and the predictors that it is for.
  struct PredictorBatch {
    const ParameterRange* predictors;
    DerivativeBatch batch;
  };

  ModelSums& sums_;
  std::span<const double> x_;
  double weight_ = 1;
  long double value_ = 0;        ///< the last steps of a search compare sums that differ in their last digits
  Array<double> unit_gradient_;  ///< empty unless the engine asks for each unit's gradient
  std::vector<PredictorBatch> batches_;
  Index last_batch_ = -1;  ///< the one that `batch_for` found last
  bool batched_;           ///< whether derivatives may still go to batches
};

}  // namespace zub::events
