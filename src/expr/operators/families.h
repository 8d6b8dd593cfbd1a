/*
 * Declares one function per operator family, through which the rows defined in separate sources
 * can be collected; each returns a view that owns nothing, so the rows must outlive it.
 */
#pragma once

// The rows of the operator table, family by family.

#include <span>

#include "expr/operators/operator.h"

namespace zub {

using OperatorRows = std::span<const Operator>;

OperatorRows arithmetic_operators();
OperatorRows elementary_operators();
OperatorRows logical_operators();
OperatorRows special_function_operators();
OperatorRows distribution_operators();
OperatorRows random_operators();
OperatorRows calendar_operators();
OperatorRows data_operators();
OperatorRows matrix_operators();
OperatorRows column_operators();
OperatorRows order_operators();
OperatorRows smoothing_operators();

}  // namespace zub
