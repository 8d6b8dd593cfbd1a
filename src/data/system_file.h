#pragma once

// The system file: the whole data matrix in zub's own format. It holds an identification line, the numbers
// of cases and variables, a line of texts for each variable, a line of codes for each, and then the columns
// as they lie in memory.

#include <string_view>

#include "base/files.h"
#include "base/status.h"

namespace zub {

/// Writes all stored rows of all variables that are not episode variables.
Status write_system_file(std::string_view path);

/// Creates the data matrix, which must not exist, or leaves none.
Status read_system_file(std::string_view path);
Status read_system_file(InputFile& file);

}  // namespace zub
