/*
 * Creates the shared standard input on first use, then reuses it.
 */
#include "interp/interpreter_state.h"

#include <unistd.h>

namespace zub {

InputFile& standard_input() {
  static InputFile input("standard input", STDIN_FILENO);
  return input;
}

}  // namespace zub
