#pragma once

// repeat, while and break.
//
// Loops work by recording: the first pass runs like any other commands while they are stored, and the end
// word then replays them for the remaining passes.

#include <optional>
#include <string_view>

#include "command/command.h"
#include "interp/interpreter_state.h"

namespace zub {

/// Every command passes here before its word is looked up. It is recorded by the loops that are in their
/// first pass; and if it is a word of control flow, or is skipped, that is the end of it and the answer
/// says how it went. Otherwise the answer is empty.
std::optional<Status> filter_command(std::string_view text);

/// Whether `filter_command` has passed the command over on the way to the end word of a loop, which is
/// refused, false at its start or left by a break.
bool is_passed_over();

/// Whether commands are being skipped, because of a branch, a break or a while that is false at its start.
bool is_skipping();

/// repeat(n=count[,Counter]) and while(condition): open a loop.
Status z_repeat(Command& command);
Status z_while(Command& command);

/// endrepeat and endwhile: complete the recording, which `replay_if_due` then plays.
Status z_endrepeat(Command& command);
Status z_endwhile(Command& command);

/// Right after an end word, makes the remaining passes and closes the loop, or, when the word has ended a
/// pass of a replay, says so; otherwise does nothing.
Execution replay_if_due(Executor execute);

/// Ends all loops.
void rep_free();

/// Ends all loops after a command has failed, unless it has refused a loop: one that cannot open, or one
/// that outgrows its recording. Such a loop stays open, and nothing more of it runs up to its end word.
void rep_free_after_failure();

/// Warns about a loop or a break that is unfinished at the end of the program; true if there is one.
bool warn_of_unfinished_loops();

}  // namespace zub
