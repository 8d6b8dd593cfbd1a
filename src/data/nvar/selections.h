#pragma once

// The four selecting expressions of nvar. Each function announces, compiles and checks one of them.

#include <optional>
#include <string_view>

#include "expr/evaluator.h"

namespace zub {

/// Evaluated on the bare record, so it may use no variables but the new ones of the archive.
std::optional<Evaluator> save_isel(std::string_view text, const VariableList& new_variables);

/// These two are evaluated on the stored row, before the whole-column variables have values.
std::optional<Evaluator> save_vsel(std::string_view text);
std::optional<Evaluator> save_break(std::string_view text, const VariableList& new_variables);

/// Evaluated on the cases of a finished block, when their records are gone.
std::optional<Evaluator> save_bsel(std::string_view text);

}  // namespace zub
