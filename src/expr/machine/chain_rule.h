#pragma once

#include <span>

#include "expr/machine/lane_derivatives.h"
#include "expr/operators/operator.h"

namespace zub {

/// Forward-mode differentiation of one operation, for any operator with partial derivatives.
class ChainRule {
 public:
  /// Carries out `call`, whose operands have the derivatives `operands`. The first of these becomes those of
  /// the result.
  EvalError apply(const OperatorCall& call, std::span<LaneDerivatives> operands, DerivativeOrder order);

 private:
  double* first(Index j) { return first_.data() + j * lanes_; }
  double* second(Index j, Index l) { return second_.data() + packed_index(j, l) * lanes_; }

  /// Sets the partials that do not exist to zero; false if one of them is needed.
  bool drop_undefined_partials(const PartialsCall& at, std::span<const LaneDerivatives> operands);

  /// Turns one part of the operand `base` into the sum over all operands of that part times the first
  /// partial.
  void combine(std::span<LaneDerivatives> operands, Index base, SparseLanes LaneDerivatives::*part);

  void add_curvature(std::span<LaneDerivatives> operands, Index base);

  Index lanes_ = 0;
  Array<double> left_operand_;  ///< which the result overwrites
  Array<double> first_;
  Array<double> second_;
};

}  // namespace zub
