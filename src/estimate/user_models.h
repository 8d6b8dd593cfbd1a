#pragma once

// The estimation of a function that the user writes on the right-hand side.

#include "base/status.h"
#include "estimate/unit_source.h"

namespace zub {

class Command;

/// All of frml behind its title: reads the parameters and the log likelihood, and maximises its sum over
/// `pieces`.
Status estimate_user_rate_model(Command& command, UnitSource& pieces);

}  // namespace zub
