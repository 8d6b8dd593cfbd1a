#pragma once

#include "base/status.h"

namespace zub {

class Command;

/// Maximises a log likelihood that the user writes.
Status fml(Command& command);

/// Minimises a function that the user writes.
Status fmin(Command& command);

/// Fits a nonlinear regression by minimising a sum that the user writes.
Status freg(Command& command);

}  // namespace zub
