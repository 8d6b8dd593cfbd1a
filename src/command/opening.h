#pragma once

// How a command on the data matrix begins, for the many handlers that begin alike.

#include <string_view>

#include "command/command.h"

namespace zub {

/// The beginning of a command on the data matrix.
struct Opening {
  std::string_view title;
  Need need = Need::required;  ///< of the right-hand side
  Rhs rhs = Rhs::variables;
  Echo echo = Echo::full;
  Sel sel = Sel::ignored;
};

/// Echoes the command, makes sure of a data matrix, prints the title, and hands the parameters to `work`.
Status run_on_data(Command& command, const Opening& opening, Status (*work)(const ParameterStore&));

}  // namespace zub
