#pragma once

// Standard output and standard error, and the output level that decides what reaches them.

#include <string>
#include <string_view>

#include "base/writer.h"

namespace zub {

/// What the command silent= chooses.
enum class OutputLevel {
  trace = -1,         ///< results, progress counters and traces
  normal = 0,         ///< results and progress counters
  progress_only = 1,  ///< progress counters
  results_only = 2,   ///< results
  nothing = 3,
};

OutputLevel output_level();
void set_output_level(OutputLevel level);
bool shows_results();
bool shows_trace();

/// Standard output, whatever the level.
Writer& standard_output();

/// Standard output when the level shows results, otherwise a writer that drops everything.
Writer& results();

/// Standard error. It is not buffered.
Writer& standard_error();

/// Flushes standard output; false when any of it could not be written.
[[nodiscard]] bool standard_output_arrived();

/// Prints results and messages.
template <class... Args>
void printf1(Format<Args...> format, const Args&... args) {
  if (shows_results()) standard_output().print<Args...>(format, args...);
}

/// Prints a trace.
template <class... Args>
void printf2(Format<Args...> format, const Args&... args) {
  if (shows_trace()) standard_output().print<Args...>(format, args...);
}

/// Prints to standard error.
template <class... Args>
void printfe(Format<Args...> format, const Args&... args) {
  standard_error().print<Args...>(format, args...);
}

/// Ends a line of results.
void newline();

/// Before a message: ends the line of results if it is unfinished, so that the message begins a line of
/// its own.
void begin_message_line();

/// Takes the line of standard output for ended, as it is behind a prompt by the answer typed to it.
void prompt_answered();

/// Prints `c` `count` times among the results, without ending the line.
void prnchar(char c, Index count);

/// Prints a line of `count` times `c` among the results; by default the rule that follows a command.
void print_rule(Index count = 76, char c = '-');

/// Prints "Current memory: N bytes." and ends the line.
void prn_mem();

/// The first line of most commands: the title, a blank and the memory in use.
void print_title(std::string_view title);

/// The local date and time, as in "Thu Mar  4 09:15:00 1999"; empty when the clock cannot be read.
std::string prn1_time();

/// Writes the date and time and ends the line.
void prn_time(Writer& out);

/// Whether the level shows progress counters on standard error.
bool shows_progress();

/// Shows `count` after `label` on standard error, as a counter that grows while a command works: on a
/// terminal each count overwrites the one before, on a line that the `final` count ends; elsewhere, as in a
/// log or a pipe, only the final count is written, on a line of its own. Nothing unless the level shows
/// progress.
void show_progress(std::string_view label, Index count, bool final);

enum class Progress { reading, writing };

inline constexpr Index PrnDfCnt = 1000;  ///< records between two steps of the progress counter

/// Shows the progress counter for `records`; `final` ends its line.
void prn_message(Index records, bool final, Progress direction);

/// To be called after every record: shows the progress counter when it is due.
inline void count_progress(Index records, Progress direction) {
  if (records % PrnDfCnt == 0) prn_message(records, false, direction);
}

}  // namespace zub
