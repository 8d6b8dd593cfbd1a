#pragma once

#include <optional>
#include <span>

#include "command/protocol.h"
#include "estimate/constraints.h"
#include "estimate/model_function.h"
#include "numeric/minimise/objective.h"
#include "store/variables.h"

namespace zub {

struct EvaluationCounts {
  Index NumF = 0;   ///< all evaluations
  Index NumFG = 0;  ///< those with the gradient
  Index NumFH = 0;  ///< those with second derivatives
};

/// A model as a function of its free coordinates. It counts the evaluations, checks them for overflow and
/// writes them to the protocol. All of them answer nothing after an evaluation error.
class ModelObjective final : public Objective {
 public:
  ModelObjective(ModelFunction& model, const ParameterConstraints& constraints, double DScal,
                 const Protocol& protocol)
      : model_(model),
        constraints_(constraints),
        scale_(DScal),
        trace_(protocol.from(ProtocolLevel::evaluations)) {}

  /// What the algorithms minimise: `fn` times `DScal`.
  std::optional<Evaluation> at(std::span<const double> x, EvaluationLevel level) override;

  /// The model's own value and derivatives.
  std::optional<Evaluation> fn(std::span<const double> x, EvaluationLevel level);

  /// Like `fn`, with the weighted sum of the outer products of the units' gradients in place of the Hessian.
  std::optional<Evaluation> outer_products(std::span<const double> x);

  /// A row for each unit: its weighted gradient for all parameters, then its values of the `extra` variables.
  std::optional<Matrix> unit_gradients(std::span<const double> x, std::span<const VariableId> extra);

  /// Zeros in the shape of `unit_gradients`.
  Matrix zero_gradients(std::span<const VariableId> extra) const {
    return Matrix(NOCUsed_, model_.NParm() + std::ssize(extra));
  }

  const EvaluationCounts& counts() const { return counts_; }

  /// The model's value in the first evaluation.
  double FMax1() const { return first_value_.value_or(0); }

 private:
  ModelSums empty_sums(EvaluationLevel level) const;
  std::optional<Evaluation> evaluate(std::span<const double> x, EvaluationLevel level, ModelSums& sums);
  Status sum_up(const Array<double>& TPar, ModelSums& sums);
  Status check_range(ModelSums& sums) const;

  ModelFunction& model_;
  const ParameterConstraints& constraints_;
  double scale_;
  Protocol trace_;
  EvaluationCounts counts_;
  std::optional<double> first_value_;
  Index NOCUsed_ = 0;  ///< the units of the last evaluation

  // The last evaluation with second derivatives. The covariances ask for it again, and it costs a pass over
  // all the data.
  Array<double> remembered_parameters_;
  ModelSums remembered_sums_;
};

}  // namespace zub
