#pragma once

// The machine that evaluates an expression for a batch of units, with or without derivatives. Each item is
// carried out for all units before the next, which spreads the cost of interpreting it; a single case is a
// batch of one. Where the units disagree about a condition, each branch runs for its own units only.

#include <span>
#include <vector>

#include "expr/machine/chain_rule.h"
#include "expr/machine/lane_derivatives.h"
#include "expr/operators/call.h"
#include "numeric/integration/tables.h"

namespace zub {

inline constexpr Index batch_size = 256;  ///< enough to spread the cost, few enough to stay in the cache

/// A value with its derivatives, for all lanes.
struct DualLanes {
  Array<double> values;
  LaneDerivatives derivatives;
};

/// What the names in a user function stand for.
struct FunctionFrame {
  DerivativeOrder order = DerivativeOrder::none;
  std::span<const double> FNArgVal;        ///< the arguments
  std::vector<DualLanes> FNPVal;           ///< the intermediate parameters, for the units of the batch
  std::vector<Array<double>> precomputed;  ///< by unit
};

class BatchMachine {
 public:
  EvalScope scope;
  FunctionFrame frame;

  /// Evaluates `code` for `units`. An error does not tell which of them failed, or which would fail first.
  EvalError evaluate(const ExprCode& code, UnitBatch units);

  /// The result of the last evaluation. The derivatives, if there are any, may be taken away.
  std::span<const double> values() const { return std::span(values_).first(units_.size()); }
  LaneDerivatives& derivatives() { return derivatives_[0]; }

  // For `run_items`.
  EvalError push(const Item& operand);
  EvalError apply(const Item& operation);
  EvalError choose(const Item& operation, Items then_branch, Items else_branch);
  EvalError integrate(const Item& operation, Items integrand);
  void negate();

 private:
  friend class LaneIntegral;

  bool differentiates() const { return frame.order != DerivativeOrder::none; }
  std::span<double> column(Index level) {
    return {values_.data() + level * stride_, static_cast<std::size_t>(units_.size())};
  }

  /// Puts a value without derivatives on the stack, to be filled in.
  EvalError open_column();
  void read_parameter(const DualLanes& parameter);

  /// Evaluates `items` for some `lanes` only, and puts the result into those lanes of the top value.
  EvalError run_for_lanes(Items items, std::span<const Index> lanes);

  EvalError integrate_between_bounds(Items integrand);

  /// Replaces the top value by the weighted sum of the integrand over the nodes.
  EvalError sum_over_nodes(Items integrand, std::span<const QuadratureNode> nodes);

  UnitBatch units_;
  Index first_unit_ = 0;  ///< the one in the first lane of the intermediate parameters
  Index stride_ = 0;
  Index height_ = 0;
  Index most_pending_ = 0;
  Array<double> values_;                      ///< the stack: a column of `stride_` numbers for each level
  std::vector<LaneDerivatives> derivatives_;  ///< its companion
  ChainRule chain_rule_;
  Array<Index> parameter_lanes_;

  double NINTTVAR = 0;      ///< the integration variable
  SparseLanes t_gradient_;  ///< what it carries at a bound that varies
};

/// Calls `evaluate(first, count)` for batches of at most `width` units from `first` to `last`. A batch that
/// fails is done again unit by unit, to find the first that does.
template <class Evaluate>
UnitError for_each_batch(Index first, Index last, Index width, Evaluate evaluate) {
  while (first < last) {
    const Index count = std::min(width, last - first);
    const EvalError error = evaluate(first, count);
    if (!failed(error)) {
      first += count;
    } else if (count > 1) {
      width = 1;
    } else {
      return {error, first};
    }
  }
  return {};
}

}  // namespace zub
