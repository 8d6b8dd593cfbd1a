#pragma once

#include <string_view>

#include "command/command.h"

namespace zub {

/// help request: shows the entry of the help file whose key matches, or lists the keys if several do.
Status help(Command& command);

/// Closes the help file and forgets its keys; a later request reads them again.
void close_help();

/// Whether all of `key` matches `pattern`, in which '*' stands for any text and '?' for any one character.
bool s_match(std::string_view pattern, std::string_view key);

}  // namespace zub
