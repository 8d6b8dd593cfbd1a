#pragma once

// Reading command texts from files and from the prompt. Both remove the blanks and quotes outside quotes and
// the closing ';', and drop the rest of that line.

#include <optional>
#include <string>

#include "base/files.h"

namespace zub {

enum class SourceState {
  command,     ///< a command has been read
  exhausted,   ///< the file holds no more
  incomplete,  ///< the file ends inside a command, or the command is too long
  refused,     ///< a command was passed over, after a message: for want of memory, or for an open quote
};

/// Reads the next command of a command file into `text`.
SourceState get_ncmd(InputFile& file, std::string& text);

/// Prompts for a command; nothing at the end of the input.
std::optional<std::string> read_from_prompt();

}  // namespace zub
