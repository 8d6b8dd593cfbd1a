#pragma once

// Reading the operands that every mode of evaluation has: numbers, variables, record fields and matrices.

#include <span>

#include "expr/errors.h"
#include "expr/operators/call.h"

namespace zub {

/// Fills `values` with the operand's value for each unit, without its sign. References and markers read 0.
EvalError read_operand(const Item& item, UnitBatch units, const EvalContext& context,
                       std::span<double> values);

/// Whether the variable is still there, and has values to repeat if it is part of a matrix expression.
EvalError check_variable(VariableId id, const EvalContext& context);

/// The case in which a unit reads the data matrix.
Index data_case(const EvalContext& context, Index unit);

/// The value of a variable for one unit, after `check_variable`.
double variable_value(VariableId id, const EvalContext& context, Index unit);

/// The string variable that is the first argument of an operation.
Evaluated<VariableId> string_argument(const OperatorCall& call);

/// The values of a matrix; null when it has been deleted.
const Matrix* find_matrix(int slot);

}  // namespace zub
