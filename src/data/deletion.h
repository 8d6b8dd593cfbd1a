#pragma once

// Deleting variables, with all that refers to them.

#include "store/dependents.h"

namespace zub {

/// What is built over variables, in the order in which it goes with them.
inline constexpr DependentKind built_on_variables[] = {DependentKind::graph, DependentKind::episodes,
                                                       DependentKind::sequences};

/// Removes the namelist in `slot`, saying so.
void remove_namelist(int slot);

/// Removes, saying so, every namelist that holds the variable.
void remove_namelists_with(VariableId id);

/// Turns the case weights off, saying so if there were any.
void drop_weights();

/// Deletes the variables, and before them all that would still refer to them: the namelists that hold one,
/// the case weights when one is their variable, and the episodes, sequences and graph that use one. This is
/// the one way in which variables go while others stay.
void delete_variables(const VariableList& list);

}  // namespace zub
