/*
 * Evaluates a model at a point of the free coordinates and returns its value and derivatives in
 * those coordinates. The public methods prepare a `ModelSums` and hand it to `evaluate`, which
 * counts and traces the call, turns the coordinates into parameters, lets `sum_up` run the model,
 * and projects the derivatives back through the constraints. `outer_products` and `unit_gradients`
 * take the same path, but hang a callback in the sums that receives each unit's gradient. The last
 * successful evaluation leaves its number of units behind, and `unit_gradients` takes its row
 * count from there, so an evaluation has to come first.
 */
#include "estimate/model_objective.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "command/result_matrices.h"
#include "numeric/linalg/vectors.h"
#include "numeric/problem_counters.h"

namespace zub {
namespace {

enum class Range { within, clamped, not_a_number };

/// Clamps all sums to the range from `OFMin` to `OFMax`, and tells the worst that it met.
Range checkov(ModelSums& sums) {
  Range worst = Range::within;
  for (const std::span<double> part : {std::span(&sums.FTmp, 1), std::span(sums.Grad),
                                       std::span(sums.hessian.Diag), std::span(sums.hessian.Hess)}) {
    for (double& sum : part) {
      // Not a number ends the scan at once, when earlier sums may already be clamped. Infinities
      // are clamped to the bound on their side.
      if (std::isnan(sum)) return Range::not_a_number;
      if (sum > OFMin && sum < OFMax) continue;
      sum = std::clamp(sum, OFMin, OFMax);
      worst = Range::clamped;
    }
  }
  return worst;
}

Failure numerical_overflow() { return fail("\nError in function evaluation.\nNumerical overflow.\n"); }

}  // namespace

std::optional<Evaluation> ModelObjective::at(std::span<const double> x, EvaluationLevel level) {
  auto evaluation = fn(x, level);
  if (!evaluation) return std::nullopt;
  // The scaling comes before the finiteness test, because a sum within the range can still
  // overflow once it is multiplied.
  evaluation->value *= scale_;
  dscal(scale_, evaluation->gradient);
  evaluation->hessian.scale(scale_);

  const auto& [value, gradient, hessian] = *evaluation;
  if (!std::isfinite(value) || !all_finite(gradient) || !all_finite(hessian.Diag) ||
      !all_finite(hessian.Hess)) {
    return numerical_overflow();
  }
  return evaluation;
}

std::optional<Evaluation> ModelObjective::fn(std::span<const double> x, EvaluationLevel level) {
  ModelSums sums = empty_sums(level);
  return evaluate(x, level, sums);
}

std::optional<Evaluation> ModelObjective::outer_products(std::span<const double> x) {
  ModelSums sums = empty_sums(EvaluationLevel::hessian);
  // The storage for the Hessian is already allocated, and the callback fills it. With `LSec` off
  // the model is not asked for second derivatives, and `sum_up` neither returns nor overwrites the
  // remembered sums, which hold the true Hessian.
  sums.LSec = false;
  sums.report_unit = [&sums](const UnitGradient& unit) {
    sums.hessian.add_outer_product(unit.weight, unit.gradient, unit.first);
  };
  return evaluate(x, EvaluationLevel::hessian, sums);
}

std::optional<Matrix> ModelObjective::unit_gradients(std::span<const double> x,
                                                     std::span<const VariableId> extra) {
  Matrix gradients = zero_gradients(extra);
  ModelSums sums = empty_sums(EvaluationLevel::gradient);
  sums.report_unit = [&](const UnitGradient& unit) {
    // The rows were fixed before this evaluation began, so units beyond them are dropped.
    if (unit.unit >= gradients.rows()) return;
    const std::span<double> row = gradients.row(unit.unit);
    // The gradient covers only the parameters from `unit.first` on; the columns before it are not
    // touched.
    daxpy(unit.weight, unit.gradient, row.subspan(unit.first));
    mp_putvar(row, extra, unit.data_case);
  };
  if (!evaluate(x, EvaluationLevel::gradient, sums)) return std::nullopt;
  return gradients;
}

ModelSums ModelObjective::empty_sums(EvaluationLevel level) const {
  ModelSums sums{.LGrad = level >= EvaluationLevel::gradient, .LSec = level == EvaluationLevel::hessian};
  if (sums.LGrad) sums.Grad.resize(model_.NParm());
  if (sums.LSec) sums.hessian = SplitPackedSymmetric(model_.NParm());
  return sums;
}

std::optional<Evaluation> ModelObjective::evaluate(std::span<const double> x, EvaluationLevel level,
                                                   ModelSums& sums) {
  // The level decides here, not `LSec`, so that outer products are also counted, traced and
  // projected as a Hessian.
  const bool with_hessian = level == EvaluationLevel::hessian;
  ++counts_.NumF;
  counts_.NumFG += sums.LGrad;
  counts_.NumFH += with_hessian;
  trace_.print("\nFunction evaluation %d (%d,%d). ", counts_.NumF, counts_.NumFG, counts_.NumFH);
  trace_.print("Func 1 Grad %d Sec %d\n", int{sums.LGrad}, int{with_hessian});

  const Array<double> TPar = constraints_.ParC(x);
  const Status status = sum_up(TPar, sums);
  trace_.prval("Function", sums.FTmp);
  trace_.prvec("Parameter", TPar);
  if (sums.LGrad) trace_.prvec("Gradient", sums.Grad);
  if (with_hessian) trace_.prhess("Hessian", sums.hessian);
  if (failed(status)) return std::nullopt;

  NOCUsed_ = sums.NOCUsed;
  // This is the model's own value, before `at` applies the scale. Failed evaluations have returned
  // above and leave it unset.
  if (!first_value_) first_value_ = sums.FTmp;
  Evaluation evaluation{.value = sums.FTmp};
  if (sums.LGrad) evaluation.gradient = constraints_.prjvec(sums.Grad);
  if (with_hessian) evaluation.hessian = constraints_.prjhess(sums.hessian);
  return evaluation;
}

Status ModelObjective::sum_up(const Array<double>& TPar, ModelSums& sums) {
  // The parameters must match exactly. The clamping has been done already and is not counted as a
  // problem again.
  if (sums.LSec && TPar == remembered_parameters_) {
    sums = remembered_sums_;
    return Status::ok;
  }
  if (!all_finite(TPar)) return numerical_overflow();
  if (failed(model_.evaluate(TPar, sums)) || failed(check_range(sums))) return Status::failed;
  if (sums.LSec) {
    // Sums are remembered only after the range check, so a failed evaluation is never replayed.
    remembered_parameters_ = TPar;
    remembered_sums_ = sums;
  }
  return Status::ok;
}

Status ModelObjective::check_range(ModelSums& sums) const {
  const Range range = checkov(sums);
  if (range == Range::within) return Status::ok;
  if (range == Range::not_a_number) return numerical_overflow();
  count_problem(NumProblem::likelihood_clamped);
  if (model_.on_overflow() == OnOverflow::stop_with_message) return numerical_overflow();
  return model_.on_overflow() == OnOverflow::go_on ? Status::ok : Status::failed;
}

}  // namespace zub
