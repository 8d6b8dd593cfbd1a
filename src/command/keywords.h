#pragma once

#include "base/scanner.h"
#include "base/status.h"
#include "command/command_files.h"
#include "command/parameters.h"

namespace zub::parameter {

/// Reads one item of a parameter list into the store and stops at the ',' or ')' behind it.
Status read_item(Scanner& scan, ParameterStore& pm, CommandFiles& files);

/// Reports a syntax error with the text from `where` on.
Failure syntax_error(const Scanner& where);

}  // namespace zub::parameter
