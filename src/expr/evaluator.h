#pragma once

// Evaluating a compiled expression:
//
//   Evaluator evaluator(std::move(parsed.code));
//   Array<double> values(data_matrix.NOC);
//   if (const UnitError stop = evaluator.evaluate(0, values)) { ... stop.unit ... prn_emsg2(stop.error); }

#include <memory>
#include <span>

#include "expr/code.h"
#include "expr/context.h"
#include "expr/errors.h"

namespace zub {

/// One expression with its working storage and with what it remembers from case to case. Keep it for the
/// length of a command and no longer: it also remembers what it has looked up in matrices.
class Evaluator {
 public:
  explicit Evaluator(std::shared_ptr<const ExprCode> code);
  explicit Evaluator(ExprCode code);
  Evaluator(Evaluator&&) noexcept;
  Evaluator& operator=(Evaluator&&) noexcept;
  ~Evaluator();

  const ExprCode& code() const;

  /// The value for one unit.
  EvalResult v_eval1(Index unit, const EvalContext& context = {});

  /// The values for any number of units from `first` on: the same as from `v_eval1`, several times faster.
  /// The values before a unit that fails are delivered.
  UnitError evaluate(Index first, std::span<double> values, const EvalContext& context = {});

  /// The values for a range of cases, with whole-column operators; `values[0]` belongs to `range.first`.
  EvalError v_eval2(CaseRange range, std::span<double> values, const EvalContext& context = {});

  /// The same for the definition of the variable `target`, which receives the values.
  EvalError v_eval2(CaseRange range, VariableId target, const EvalContext& context = {});

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zub
