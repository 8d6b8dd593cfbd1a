#pragma once

// The commands of event-history analysis.

#include "base/status.h"

namespace zub {

class Command;

/// Defines episode data over the data matrix, or lists the current definition.
Status edef(Command& command);

/// Writes the episodes to a file, one record for each piece.
Status epdat(Command& command);

/// Writes the distribution of states at given times.
Status epsdat(Command& command);

/// Life tables.
Status ltb(Command& command);

/// Product-limit estimates of survivor functions, and tests of their equality.
Status ple(Command& command);

/// Estimates one of the built-in transition-rate models.
Status rate(Command& command);

/// Estimates a transition-rate model whose log likelihood the user writes.
Status frml(Command& command);

}  // namespace zub
