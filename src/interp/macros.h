#pragma once

// User macros: named sequences of commands with the text arguments $1 to $100.

#include <string_view>

#include "command/command.h"
#include "interp/interpreter_state.h"

namespace zub {

/// macrodef(Name)={commands}
Status new_macro(Command& command);

/// macrolist
Status mlist(Command& command);

/// macroclear
Status mclear(Command& command);

/// local(A,B,...): makes these matrix names local to the running macro.
Status alloc_local(Command& command);

/// Tries `text` as the call of a macro and runs its expansion; behind "expand:", only shows it.
Execution exec_macro(std::string_view text, Executor execute);

/// Expands a macro call that is passed over on the way to the end word of a loop, so that an end word in
/// it is seen: the commands before it are passed over too, and those behind it run after the loop. Nothing
/// happens for a call that only shows its expansion, or a word that no macro has.
Execution pass_over_macro(std::string_view text, Executor execute);

/// Deletes all macros without a word.
void clear_macros();

}  // namespace zub
