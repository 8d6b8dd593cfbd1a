#pragma once

#include <string_view>

#include "interp/interpreter_state.h"

namespace zub {

/// Executes one command text: a command file, a built-in command or a macro call. Any answer but `ok` ends
/// the command sources; a failure that ierr passes over counts as `ok`.
Execution z_exec(std::string_view text);

/// Executes a command typed at the prompt, which goes on after a failure.
Execution execute_typed(std::string_view text);

}  // namespace zub
