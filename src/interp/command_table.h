#pragma once

#include <span>
#include <string_view>

#include "command/command.h"

namespace zub {

enum class Match {
  prefix,  ///< the command begins with the word
  exact,   ///< the command is the word and nothing else
};

/// Whether the dispatcher prints its rule after a command that succeeded. After a failure it always does.
enum class Rule { always, when_tracing, never };

struct CommandWord {
  std::string_view word;  ///< it may end with the '(' or '=' that has to follow
  Handler handler;
  Match match = Match::prefix;
  Rule rule = Rule::always;

  /// Where the arguments of the command begin.
  std::size_t length() const { return word.size() - (word.ends_with('(') || word.ends_with('=') ? 1 : 0); }
};

/// All built-in commands, in the order in which they are tried.
std::span<const CommandWord> command_table();

/// The first row that matches; null when there is none.
const CommandWord* find_command(std::string_view text);

}  // namespace zub
