#pragma once

#include <string_view>

#include "base/files.h"

namespace zub {

struct InterpreterState {
  int CmdBufL = 20000;   ///< room for one command
  bool IERRFlg = false;  ///< a failing command does not end the command files and the argument list
};

inline InterpreterState interpreter;

/// How the execution of a command text ended.
enum class Execution {
  ok,
  failed,
  unknown,  ///< neither a command word nor a macro
  fatal,    ///< a failure that ends the command sources even under ierr
  /// The end word of the loop being replayed, met in a macro that the pass calls: the pass is over. It
  /// ends what runs on the way, as a failure would, but ends nothing else.
  pass_ended,
};

/// Executes one command text. Loops and macros get the interpreter's own to run their commands with.
using Executor = Execution (*)(std::string_view text);

/// Standard input, from which both the prompt and the help pager read.
InputFile& standard_input();

}  // namespace zub
