/*
 * Evaluates a compiled expression for single units, spans of units or ranges of cases. Each
 * evaluating call first stores its context, range and purpose in the scope, then runs a machine
 * and hands the finished values on, to be returned, copied or written to a variable. Single units
 * and spans go through the batch machine; ranges use the column machine if the code needs it.
 */
#include "expr/evaluator.h"

#include <algorithm>

#include "expr/machine/batch_machine.h"
#include "expr/machine/column_machine.h"
#include "store/data_access.h"

namespace zub {

struct Evaluator::State {
  // Members are initialised in the order of their declaration: by_columns reads code, and columns
  // is built on batches.scope, so neither may be declared ahead of what it uses.
  explicit State(std::shared_ptr<const ExprCode> compiled)
      : code(std::move(compiled)), by_columns(needs_columns(*code)), columns(batches.scope) {}

  // Keeps only the address of the context, which may be a temporary default argument, so this must
  // run at the start of each evaluation. The defaults also clear the range and flag of an earlier
  // call.
  void enter(const EvalContext& context, CaseRange range = {}, bool defines_variable = false) {
    batches.scope.context = &context;
    batches.scope.range = range;
    batches.scope.defines_variable = defines_variable;
  }

  /// Evaluates the units from `first` to `last`, and hands the values to `deliver(first, values)` piecemeal.
  template <class Deliver>
  UnitError run_batches(Index first, Index last, Deliver deliver) {
    // With state, a unit depends on what the unit before it has left, so units go one at a time.
    const Index width = code->has_state ? 1 : batch_size;
    return for_each_batch(first, last, width, [&](Index start, Index count) {
      const EvalError error = batches.evaluate(*code, {start, count});
      if (!failed(error)) deliver(start, batches.values());
      return error;
    });
  }

  /// The same for the range of the scope, with the machine that the code needs.
  template <class Deliver>
  EvalError run_range(Deliver deliver) {
    const CaseRange range = batches.scope.range;
    if (range.last <= range.first) return EvalError::no_cases;
    if (!by_columns) return run_batches(range.first, range.last, deliver).error;
    const EvalError error = columns.evaluate(*code);
    if (!failed(error)) deliver(range.first, columns.values());
    return error;
  }

  std::shared_ptr<const ExprCode> code;
  bool by_columns;
  BatchMachine batches;
  ColumnMachine columns;
};

namespace {

/// Delivers into `values`, which begins with the unit `first`.
auto copy_into(std::span<double> values, Index first) {
  // With first at 100, a part that begins at unit 130 lands at values[30].
  return [=](Index start, std::span<const double> part) {
    std::ranges::copy(part, values.begin() + (start - first));
  };
}

}  // namespace

Evaluator::Evaluator(std::shared_ptr<const ExprCode> code)
    : state_(std::make_unique<State>(std::move(code))) {}
Evaluator::Evaluator(ExprCode code) : Evaluator(std::make_shared<const ExprCode>(std::move(code))) {}
// Defaulted here, where State is complete, because unique_ptr must be able to delete it.
Evaluator::Evaluator(Evaluator&&) noexcept = default;
Evaluator& Evaluator::operator=(Evaluator&&) noexcept = default;
Evaluator::~Evaluator() = default;

const ExprCode& Evaluator::code() const { return *state_->code; }

EvalResult Evaluator::v_eval1(Index unit, const EvalContext& context) {
  state_->enter(context);
  const EvalError error = state_->batches.evaluate(code(), {unit, 1});
  return failed(error) ? EvalResult(error) : state_->batches.values()[0];
}

UnitError Evaluator::evaluate(Index first, std::span<double> values, const EvalContext& context) {
  state_->enter(context);
  return state_->run_batches(first, first + std::ssize(values), copy_into(values, first));
}

EvalError Evaluator::v_eval2(CaseRange range, std::span<double> values, const EvalContext& context) {
  state_->enter(context, range);
  return state_->run_range(copy_into(values, range.first));
}

EvalError Evaluator::v_eval2(CaseRange range, VariableId target, const EvalContext& context) {
  state_->enter(context, range, true);
  // Pieces written before a failing batch stay in the column.
  return state_->run_range(
      [&](Index start, std::span<const double> part) { write_column(target, context.case_of(start), part); });
}

}  // namespace zub
