#include "interp/dispatcher.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "expr/compiler.h"
#include "interp/command_sources.h"
#include "interp/command_table.h"
#include "interp/conditions.h"
#include "interp/loops.h"
#include "interp/macros.h"

namespace zub {
namespace {

constexpr int max_command_files = 10;
int CFN = 0;         ///< number of open command files
bool typed = false;  ///< the command on its way comes from the prompt

/// While one lives, results are shown whatever the output level.
class Aloud {
 public:
  Aloud() { set_output_level(OutputLevel::normal); }
  ~Aloud() { set_output_level(level_); }

 private:
  OutputLevel level_ = output_level();
};

constexpr int shown_of_command = 20;

void report_unknown(std::string_view text) {
  const Aloud aloud;
  printf1("Unknown command: %.*s%s\n", shown_of_command, text, text.size() > shown_of_command ? " ..." : "");
  print_rule();
}

/// Says which command failed when its own message was not shown.
void report_silent_failure(std::string_view text) {
  if (shows_results()) return;
  standard_output().print("Error while executing command: %.*s ...\n", shown_of_command, text);
  standard_output().rule('-', 76);
  if (!interpreter.IERRFlg) set_output_level(OutputLevel::normal);
}

Execution execution_of(Status status, std::string_view text) {
  if (!failed(status)) return Execution::ok;
  explain_operator_signs(text);
  return Execution::failed;
}

/// What `step` gives; nothing, after "Insufficient memory.", when an allocation in it fails.
template <class Step>
auto unless_memory_fails(Step step) -> std::optional<decltype(step())> {
  try {
    return step();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {  // a container refused the size before it tried to allocate
  }
  p_err(Message::insufficient_memory);
  return std::nullopt;
}

/// Runs the handler. One that is stopped by a failed allocation or write leaves files that may not be
/// complete: they are thrown away, and the old ones stay.
Status run_handler(Handler handler, Command& command) {
  std::optional<Status> status;
  try {
    status = unless_memory_fails([&] { return handler(command); });
  } catch (const WriteFailure&) {  // it has been reported
  } catch (const RefusedInput&) {  // so has this
  }
  if (status) return *status;
  command.files().abandon_outputs();
  return Status::failed;
}

/// Plays what a loop has recorded, if it is due. These commands do not come from the prompt.
Execution replay() {
  const bool was_typed = std::exchange(typed, false);
  const Execution result = replay_if_due(z_exec);
  typed = was_typed;
  return result;
}

/// Hands a command to the handler of its word.
Execution z_execute(std::string_view text) {
  if (const auto filtered = filter_command(text)) {
    if (is_passed_over() && !find_command(text)) return pass_over_macro(text, z_exec);
    return execution_of(*filtered, text);
  }
  const CommandWord* row = find_command(text);
  if (!row) return Execution::unknown;

  Command command(std::string(text), row->length());
  const Status status = command.p_clean(run_handler(row->handler, command));
  if (command.declined()) return Execution::unknown;
  const Execution result = failed(status) ? execution_of(status, text) : replay();
  const bool has_failed = result != Execution::ok && result != Execution::pass_ended;
  if (has_failed) rep_free_after_failure();

  const bool rule_is_due = row->rule == Rule::always || (row->rule == Rule::when_tracing && shows_trace());
  if (rule_is_due || has_failed) print_rule();
  return result;
}

Execution run_commands_of(InputFile& file) {
  std::string text;
  SourceState state;
  while ((state = get_ncmd(file, text)) == SourceState::command || state == SourceState::refused) {
    if (state == SourceState::refused) {  // a failure of that command
      if (!interpreter.IERRFlg) return Execution::failed;
      continue;
    }
    if (const Execution result = z_exec(text); result != Execution::ok) return result;
  }
  if (state == SourceState::exhausted) return Execution::ok;
  standard_output().print("Command file ends with an incomplete command.\n");
  return Execution::fatal;
}

Execution run_command_file(std::string_view name) {
  const auto file = CFN < max_command_files ? InputFile::open(name) : nullptr;
  if (!file) {
    const Aloud aloud;
    static_cast<void>(CFN < max_command_files ? ps_err(name) : fail(Message::command_files_too_deep));
    return Execution::fatal;
  }
  const CommandFileReading reading(*file);  // an input of every command that it runs
  printf1("Reading command file: %s\n", name);
  print_rule(76, '=');
  const int conditions = open_conditions();
  ++CFN;
  const Execution result = run_commands_of(*file);
  --CFN;
  if (result != Execution::ok) close_conditions(conditions);
  return result;
}

/// Runs a built-in command or a macro, and reports what went wrong.
Execution run_command(std::string_view text) {
  // Recording a command in a loop, or expanding a macro, may exhaust the memory too. The loops end then, as
  // after a failing handler.
  const auto reached = unless_memory_fails([&] {
    const Execution built_in = z_execute(text);
    return built_in == Execution::unknown ? exec_macro(text, z_exec) : built_in;
  });
  if (!reached) rep_free();
  Execution result = reached.value_or(Execution::failed);
  if (result == Execution::unknown) report_unknown(text);
  if (result == Execution::failed) report_silent_failure(text);
  if (result != Execution::failed && result != Execution::unknown) return result;
  return interpreter.IERRFlg ? Execution::ok : Execution::failed;
}

}  // namespace

Execution z_exec(std::string_view text) {
  if (text.empty()) return Execution::ok;
  const bool opens_file = text.starts_with("cf=") && !is_skipping();
  const Execution result = opens_file ? run_command_file(text.substr(3)) : run_command(text);
  // A failure ends the command sources, and the loops with them. The prompt goes on, though, and the lines
  // typed next are the body of a loop that the command refused: it stays open, as under ierr.
  if (result == Execution::failed && typed && CFN == 0) {
    rep_free_after_failure();
  } else if (result != Execution::ok && result != Execution::pass_ended) {
    rep_free();
  }
  return result;
}

Execution execute_typed(std::string_view text) {
  typed = true;
  const Execution result = z_exec(text);
  typed = false;
  return result;
}

}  // namespace zub
