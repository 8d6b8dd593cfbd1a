#pragma once

#include <span>

namespace zub {

/// One run of the program, from the banner to the closing line. Returns the exit status.
int run_program(std::span<char*> arguments);

}  // namespace zub
