/*
 * Evaluates a user-defined function and its derivatives by running its intermediate parameters and
 * then fn through one batch machine. A pass sets the arguments, clears the parameters and walks
 * over the units, in batches or, when a sum has levels, run by run. The results of fn are added up
 * or copied out unit by unit. Parameter values live in the machine's frame, where later code reads
 * them, so parameters must come first and fn last.
 */
#include "expr/function/function_evaluator.h"

#include <algorithm>

#include "expr/function/levels.h"
#include "expr/function/precomputation.h"
#include "expr/machine/batch_machine.h"
#include "store/cases.h"

namespace zub {
namespace {

/// Whether the function must take the units one by one, because each sees what the one before has left.
bool is_sequential(const UserFunction& function) {
  for (Index j = 0; j < std::ssize(function.parameters); ++j) {
    const ExprCode& code = function.parameters[j].code;
    // Code of parameter j that names parameter j reads the value left by the unit before, as in a
    // running total, so a wider batch would lose the chain.
    const auto is_itself = [j](const Item& item) {
      return item.kind == ItemKind::parameter && item.index == j;
    };
    if (code.has_state || std::ranges::any_of(code.items, is_itself)) return true;
  }
  return function.fn.has_state;
}

}  // namespace

class FunctionEvaluator::State {
 public:
  /// Without `units` the function is evaluated once.
  State(const UserFunction& function, const EvalContext& context, std::optional<Index> units)
      : function_(function),
        context_(context),
        is_sum_(units.has_value()),
        units_(units.value_or(1)),
        is_sequential_(is_sequential(function)) {
    // The machine keeps a pointer to this object's own context_, so a State must stay at one
    // address. Its owner holds it by unique_ptr, which keeps that address even when the owner is
    // moved.
    machine_.scope.context = &context_;
    machine_.frame.FNPVal.resize(function.parameters.size());
    clear_parameters();
  }

  FunctionValue sum(std::span<const double> x, DerivativeOrder order, const TermGradientSink& each_gradient) {
    begin_pass(x, order);
    FunctionValue total = zero(order);
    const auto add_terms = [&](Index first) {
      add_result_to(total);
      if (each_gradient && differentiates()) show_gradients(first, each_gradient);
    };
    // Only the error code is kept, not the unit that failed. After an error, total holds just the
    // terms added so far.
    total.error =
        function_.FNNLev() > 0 ? for_each_level_unit(add_terms) : for_each_unit(units_, add_terms).error;
    return total;
  }

  FunctionValue single(std::span<const double> x, Index unit, DerivativeOrder order) {
    set_arguments(x, order);
    // If a parameter names itself, units must be asked for from 0 upwards: unit 0 starts afresh,
    // and the others continue from the call before. This path does not count as a pass.
    if (unit == 0) clear_parameters();
    FunctionValue result = zero(order);
    result.error = evaluate({unit, 1});
    if (!failed(result.error)) add_result_to(result);
    return result;
  }

  UnitError each(std::span<const double> x, std::span<double> values, Matrix* gradients) {
    begin_pass(x, gradients ? DerivativeOrder::first : DerivativeOrder::none);
    // Cleared beforehand because the lanes are added to whatever the rows hold.
    if (gradients) gradients->fill(0);
    return for_each_unit(std::ssize(values), [&](Index first) {
      std::ranges::copy(machine_.values(), values.begin() + first);
      for (Index lane = 0; gradients && lane < lanes(); ++lane) {
        machine_.derivatives().gradient.add_lane_to(lane, gradients->row(first + lane));
      }
    });
  }

 private:
  bool differentiates() const { return machine_.frame.order != DerivativeOrder::none; }
  Index lanes() const { return std::ssize(machine_.values()); }

  /// The more derivatives a unit has, the fewer units fit into the cache.
  Index batch_width() const {
    constexpr Index numbers_per_value = 1 << 15;
    const Index n = function_.FNArgN();
    // Counts second derivatives even when just the first are wanted, and reads the order, which
    // must be set before. With 65 derivatives a unit takes 66 numbers, and 32768 / 66 gives 496
    // units, unless batch_size / 2 is smaller. The lower bound keeps the width at 1 when a unit
    // takes more than 32768 numbers.
    const Index components = 1 + (differentiates() ? n + packed_size(n) : 0);
    return is_sequential_ ? 1 : std::clamp<Index>(numbers_per_value / components, 1, batch_size / 2);
  }

  void set_arguments(std::span<const double> x, DerivativeOrder order) {
    machine_.frame.FNArgVal = x;
    machine_.frame.order = order;
  }

  /// A parameter that names itself starts from 0.
  void clear_parameters() {
    for (DualLanes& parameter : machine_.frame.FNPVal) {
      parameter.values.assign(1, 0);
      parameter.derivatives.reset(1);
    }
  }

  /// Prepares a pass over all units. What depends on the data only is stored once a second pass shows that
  /// this pays.
  void begin_pass(std::span<const double> x, DerivativeOrder order) {
    set_arguments(x, order);
    clear_parameters();
    // The counter goes up before is_sum_ is looked at and equals 2 in one pass only, so the code
    // is rewritten a single time and later passes use the stored values.
    if (++passes_ != 2 || !is_sum_) return;
    for (IntermediateParameter& parameter : function_.parameters) {
      precompute(parameter.code, context_, units_, machine_.frame.precomputed);
    }
    precompute(function_.fn, context_, units_, machine_.frame.precomputed);
  }

  EvalError evaluate_parameter(Index j, UnitBatch units, ParameterUpdate update) {
    if (const EvalError error = machine_.evaluate(function_.parameters[j].code, units); failed(error))
      return error;
    DualLanes& parameter = machine_.frame.FNPVal[j];
    if (update == ParameterUpdate::replace) {
      parameter.values.assign(machine_.values().begin(), machine_.values().end());
      // Swapping avoids a copy and gives the old buffers to the machine. Its derivatives no longer
      // belong to this parameter's values until the next evaluation.
      if (differentiates()) std::swap(parameter.derivatives, machine_.derivatives());
    } else {
      // Adding occurs only in the walk over levels, which evaluates one unit at a time, so lane 0
      // is the whole result.
      constexpr Index only_lane[] = {0};
      parameter.values[0] += machine_.values()[0];
      if (differentiates()) parameter.derivatives.add_at(only_lane, machine_.derivatives());
    }
    return EvalError::none;
  }

  /// Leaves fn in the machine.
  EvalError evaluate(UnitBatch units) {
    // A parameter can read those with a lower index for the same units, because they have been
    // replaced already.
    for (Index j = 0; j < std::ssize(function_.parameters); ++j) {
      if (const EvalError error = evaluate_parameter(j, units, ParameterUpdate::replace); failed(error))
        return error;
    }
    return machine_.evaluate(function_.fn, units);
  }

  /// Calls `use(first unit)` whenever the machine holds the next terms of the sum.
  template <class Use>
  UnitError for_each_unit(Index units, Use use) {
    return for_each_batch(0, units, batch_width(), [&](Index first, Index count) {
      const EvalError error = evaluate({first, count});
      if (!failed(error)) use(first);
      return error;
    });
  }

  template <class Use>
  EvalError for_each_level_unit(Use use) {
    for (Index unit = 0; unit < units_; ++unit) {
      // get_filval moves unit to the last case of the run, so the start is saved for the callback.
      // With level-1 values 7, 7, 9, the first turn evaluates fn at case 1 and reports case 0; the
      // loop then goes on to case 2.
      const Index first = unit;
      EvalError error =
          get_filval(function_, context_, units_, unit, [&](Index j, Index at, ParameterUpdate update) {
            return evaluate_parameter(j, {at, 1}, update);
          });
      if (!failed(error)) error = machine_.evaluate(function_.fn, {unit, 1});
      if (failed(error)) return error;
      use(first);
    }
    return EvalError::none;
  }

  FunctionValue zero(DerivativeOrder order) const {
    const Index n = function_.FNArgN();
    // Both sizes rely on the enumerators being ordered none, first, second. An empty hessian later
    // tells add_result_to to leave out second derivatives.
    return {.gradient = Array<double>(order >= DerivativeOrder::first ? n : 0),
            .hessian = Array<double>(order == DerivativeOrder::second ? packed_size(n) : 0)};
  }

  void add_result_to(FunctionValue& total) {
    for (const double term : machine_.values()) total.value += term;
    total.NOCUsed += lanes();
    if (!differentiates()) return;
    machine_.derivatives().gradient.add_all_lanes_to(total.gradient);
    if (!total.hessian.empty()) machine_.derivatives().hessian.add_all_lanes_to(total.hessian);
  }

  void show_gradients(Index first, const TermGradientSink& each_gradient) {
    // One buffer serves all lanes, so a sink that wants to keep a gradient must copy it. It is
    // zeroed for each lane because the lane is added into it.
    Array<double> gradient;
    for (Index lane = 0; lane < lanes(); ++lane) {
      gradient.assign(function_.FNArgN(), 0);
      machine_.derivatives().gradient.add_lane_to(lane, gradient);
      each_gradient(context_.case_of(first + lane), gradient);
    }
  }

  UserFunction function_;  ///< a copy, whose code comes to refer to precomputed values
  EvalContext context_;
  bool is_sum_;
  Index units_;
  // Worked out once from the function as passed in, before begin_pass changes the copy.
  bool is_sequential_;
  Index passes_ = 0;
  BatchMachine machine_;
};

// The number of cases is read here and kept, so a later change of NOC needs a new evaluator.
FunctionEvaluator::FunctionEvaluator(const UserFunction& function)
    : state_(std::make_unique<State>(
          function, EvalContext{}, function.FVFlg ? std::optional<Index>(data_matrix.NOC) : std::nullopt)) {}

FunctionEvaluator::FunctionEvaluator(const UserFunction& function, const EvalContext& context, Index units)
    : state_(std::make_unique<State>(function, context, units)) {}

FunctionEvaluator::FunctionEvaluator(FunctionEvaluator&&) noexcept = default;
FunctionEvaluator& FunctionEvaluator::operator=(FunctionEvaluator&&) noexcept = default;
FunctionEvaluator::~FunctionEvaluator() = default;

FunctionValue FunctionEvaluator::get_flval(std::span<const double> x, DerivativeOrder order,
                                           const TermGradientSink& each_gradient) {
  return state_->sum(x, order, each_gradient);
}

FunctionValue FunctionEvaluator::get_fival(std::span<const double> x, Index unit, DerivativeOrder order) {
  return state_->single(x, unit, order);
}

UnitError FunctionEvaluator::get_unit_values(std::span<const double> x, std::span<double> values,
                                             Matrix* gradients) {
  return state_->each(x, values, gradients);
}

}  // namespace zub
