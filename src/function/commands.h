#pragma once

// The commands that work on a user-defined function.

#include "command/command.h"

namespace zub {

/// evalf, evalf1, evalf2: the value of a function, with its first or second derivatives.
Status evalf(Command& command);

/// evalfi, evalfi1: intervals that contain the values, and the first derivatives, over a box of arguments.
Status evalfi(Command& command);

/// int: the integral of a function of one argument.
Status z_int(Command& command);

/// niset: chooses the method of numerical integration and its error goals.
Status niset(Command& command);

/// gmin: the global minimum of a function over a box, with the boxes that hold it.
Status gmin(Command& command);

/// range: the smallest and the largest value of a function over a box.
Status range(Command& command);

}  // namespace zub
