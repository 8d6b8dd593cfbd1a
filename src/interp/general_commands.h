#pragma once

// The commands that show or set the state of the program.

#include "command/command.h"

namespace zub {

/// $: runs the rest of the command in the system shell.
Status shell_escape(Command& command);

/// silent=n and silent: set and show the output level.
Status set_silent(Command& command);
Status show_silent(Command& command);

/// ierr: from now on, go on after a failing command.
Status ierr(Command& command);

/// mem: the memory in use.
Status mem_use(Command& command);

/// time: the date and time.
Status prntime(Command& command);

/// print(text)
Status prn_txt(Command& command);

/// parse=expression: shows how an expression compiles.
Status z_parse(Command& command);

/// data and data1: the size of the data matrix; the second also lists the variables and namelists.
Status data(Command& command);
Status data1(Command& command);

/// mach: the properties of the machine's arithmetic.
Status machp(Command& command);

/// nlist(NAME=list): defines a namelist.
Status nlist(Command& command);

}  // namespace zub
