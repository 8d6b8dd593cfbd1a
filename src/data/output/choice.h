#pragma once

// keep=, drop= and sort=: which variables a command writes, and in which order the cases.

#include <optional>

#include "base/sorting.h"
#include "command/parameters.h"

namespace zub {

/// Those of keep= in the order given, otherwise all but those of drop=. Reports both together, and an empty
/// choice.
std::optional<VariableList> chosen_variables(const ParameterStore& pm);

/// The current cases, sorted by the variables of sort= if there are any.
std::optional<Order> chosen_case_order(const ParameterStore& pm);

}  // namespace zub
