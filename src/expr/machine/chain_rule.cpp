/*
 * Computes the value of an operation and carries the derivatives of its operands over to the
 * result. `apply` gets the value and the partials from the operator, clears undefined partials
 * that have no effect, and then builds the sums in place in the first operand that varies. For u*v
 * at u=3, v=4 the gradient is 4u'+3v', and the Hessian is 4u''+3v'' plus the products of u' and
 * v'. The Hessian has to be finished before the gradient, which it reads in its old state.
 */
#include "expr/machine/chain_rule.h"

#include <algorithm>

namespace zub {
namespace {

bool all_equal(const double* values, Index lanes, double wanted) {
  return std::all_of(values, values + lanes, [wanted](double value) { return value == wanted; });
}

/// Sets the undefined ones among `partials` to zero; false if `is_needed` in one of their lanes.
template <class IsNeeded>
bool drop_undefined(double* partials, const PartialsCall& at, IsNeeded is_needed) {
  for (Index lane = 0; lane < at.lanes; ++lane) {
    // Where the value itself is NaN, the partial may stay NaN as well.
    if (!std::isnan(partials[lane]) || std::isnan(at.value[lane])) continue;
    if (is_needed(lane)) return false;
    partials[lane] = 0;
  }
  return true;
}

}  // namespace

EvalError ChainRule::apply(const OperatorCall& call, std::span<LaneDerivatives> operands,
                           DerivativeOrder order) {
  const Operator& op = *call.item.op;
  const Index arity = std::ssize(operands);
  const Index base = std::ranges::find_if(operands, &LaneDerivatives::varies) - operands.begin();
  // No operand varies, so the result has no derivatives and the value is enough.
  if (base == arity) return op.value(call);

  lanes_ = call.lanes();
  if (std::ssize(left_operand_) < lanes_) {
    left_operand_.resize(lanes_);
    first_.resize(PartialsCall::max_operands * lanes_);
    second_.resize(packed_size(PartialsCall::max_operands) * lanes_);
  }
  // The value is written over the first operand, which the partials still need.
  std::ranges::copy(call.operand(0), left_operand_.begin());
  // Held back until the partials are checked, so an undefined partial that is needed is reported
  // ahead of it.
  const EvalError value_error = op.value(call);

  PartialsCall at{order, lanes_, call.columns, {}, {}, first_.data(), second_.data()};
  for (Index j = 0; j < arity; ++j) {
    at.operands[j] = j == 0 ? left_operand_.data() : call.operand(j).data();
    at.varies[j] = operands[j].varies();
  }
  op.derivative.partials(at);
  if (failed(op.derivative.singular) && !drop_undefined_partials(at, operands)) return op.derivative.singular;
  if (failed(value_error)) return value_error;

  if (order == DerivativeOrder::second) {
    // Curvature comes after the scaling in `combine`, which would otherwise multiply it by the
    // first partial too. The gradients are combined last, because curvature needs those of the
    // operands.
    combine(operands, base, &LaneDerivatives::hessian);
    add_curvature(operands, base);
  }
  combine(operands, base, &LaneDerivatives::gradient);
  if (base != 0) std::swap(operands[0], operands[base]);
  return EvalError::none;
}

// NaN times 0 is NaN, so an undefined partial would spoil a lane even where its operand does not
// move. A first partial is needed where the gradient or Hessian of its operand is not zero, a
// second one only where both gradients are not zero.
bool ChainRule::drop_undefined_partials(const PartialsCall& at, std::span<const LaneDerivatives> operands) {
  for (Index j = 0; j < std::ssize(operands); ++j) {
    if (!at.varies[j]) continue;
    const auto moves = [&, j](Index lane) { return !operands[j].gradient.is_zero_in(lane); };
    const auto moves_or_bends = [&](Index lane) {
      return moves(lane) || !operands[j].hessian.is_zero_in(lane);
    };
    if (!drop_undefined(first(j), at, moves_or_bends)) return false;
    for (Index l = 0; l <= j && at.order == DerivativeOrder::second; ++l) {
      const auto both_move = [&](Index lane) {
        return moves(lane) && !operands[l].gradient.is_zero_in(lane);
      };
      if (at.varies[l] && !drop_undefined(second(j, l), at, both_move)) return false;
    }
  }
  return true;
}

void ChainRule::combine(std::span<LaneDerivatives> operands, Index base, SparseLanes LaneDerivatives::*part) {
  SparseLanes& result = operands[base].*part;
  if (!result.empty() && !all_equal(first(base), lanes_, 1)) {
    if (all_equal(first(base), lanes_, 0)) {
      result.reset(lanes_);
    } else {
      result.scale(first(base));
    }
  }
  // Operands before `base` do not vary and have nothing to add.
  for (Index j = base + 1; j < std::ssize(operands); ++j) {
    const SparseLanes& term = operands[j].*part;
    if (!term.empty() && !all_equal(first(j), lanes_, 0)) result.add(term, first(j));
  }
}

void ChainRule::add_curvature(std::span<LaneDerivatives> operands, Index base) {
  SparseLanes& hessian = operands[base].hessian;
  for (Index j = base; j < std::ssize(operands); ++j) {
    // Stops at j, so that each mixed partial is taken up once.
    for (Index l = base; l <= j; ++l) {
      const SparseLanes& a = operands[j].gradient;
      const SparseLanes& b = operands[l].gradient;
      if (a.empty() || b.empty() || all_equal(second(j, l), lanes_, 0)) continue;
      if (j == l) {
        add_square(hessian, second(j, j), a);
      } else {
        add_cross_products(hessian, second(j, l), a, b);
      }
    }
  }
}

}  // namespace zub
