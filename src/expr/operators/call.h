#pragma once

// What an operator sees when it is applied. It is always applied to a batch of units at once; each unit has
// its *lane* in the columns of the operands.

#include <span>
#include <unordered_map>
#include <utility>

#include "base/array.h"
#include "expr/code.h"
#include "expr/context.h"

namespace zub {

/// The units of a batch, ascending: a stretch, or some picked from one.
class UnitBatch {
 public:
  UnitBatch() = default;
  UnitBatch(Index first, Index count) : first_(first), count_(count) {}
  explicit UnitBatch(std::span<const Index> picked) : count_(std::ssize(picked)), picked_(picked.data()) {}

  Index size() const { return count_; }
  bool is_stretch() const { return picked_ == nullptr; }
  Index operator[](Index lane) const { return picked_ ? picked_[lane] : first_ + lane; }

 private:
  Index first_ = 0;
  Index count_ = 0;
  const Index* picked_ = nullptr;
};

/// What one use of an operator keeps from call to call.
struct OperatorMemory {
  bool started = false;
  double last_result = 0;    ///< of num and grd
  double last_argument = 0;  ///< of grd
  Array<double> table;       ///< the sorted keys of recode; the sums of an indexed object
  Array<double> answers;     ///< what recode gives for each key
};

/// Everything around a running expression.
struct EvalScope {
  const ExprCode* code = nullptr;
  const EvalContext* context = nullptr;
  CaseRange range;                ///< empty outside the evaluation of a range
  bool defines_variable = false;  ///< the values go into a variable
  std::unordered_map<const Item*, OperatorMemory> memory;
};

struct OperatorCall {
  const Item& item;
  UnitBatch units;
  EvalScope& scope;
  double* columns;  ///< the first operand, which the result replaces
  Index stride;     ///< from one operand to the next

  Index lanes() const { return units.size(); }
  std::span<double> operand(Index j) const { return {columns + j * stride, columns + j * stride + lanes()}; }
  std::span<double> result() const { return operand(0); }
  const EvalContext& context() const { return *scope.context; }
  OperatorMemory& memory() const { return scope.memory[&item]; }
};

}  // namespace zub
