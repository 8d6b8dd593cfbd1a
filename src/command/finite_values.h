#pragma once

// A fit or a decomposition takes only finite numbers. Values that are infinite or not a number are refused
// before it begins, with the name of what holds them and their number, so that no estimate is printed that
// the arithmetic of infinities made.

#include <span>
#include <string_view>

#include "base/messages.h"
#include "store/variables.h"

namespace zub {

/// Refuses `values` when any of them is infinite or not a number; `holder` says what holds them, as in
/// "variable Y" or "matrix A".
Status refuse_nonfinite(std::string_view holder, std::span<const double> values);

/// Refuses the values of a variable that a command has gathered.
Status refuse_nonfinite(VariableId id, std::span<const double> values);

/// Refuses the values of the variables in the listed current cases.
Status refuse_nonfinite(std::span<const VariableId> variables, std::span<const int> cases);

/// Refuses the values of the variables in all current cases.
Status refuse_nonfinite(std::span<const VariableId> variables);

/// The integers that hold categories: those of the pattern counter, and the states of episodes and sequences.
enum class CategoryStore { wide = 64, narrow = 32 };

/// Refuses the values of a variable that are to be categories: those that are not finite, and those that
/// the store cannot hold once truncated, which would otherwise fall together at its limit.
Status refuse_noncategorical(VariableId id, std::span<const double> values,
                             CategoryStore store = CategoryStore::wide);

/// The same for the variables in all current cases.
Status refuse_noncategorical(std::span<const VariableId> variables,
                             CategoryStore store = CategoryStore::wide);

}  // namespace zub
