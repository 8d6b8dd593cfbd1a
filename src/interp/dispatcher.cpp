#include "interp/dispatcher.h"

#include <new>
#include <stdexcept>

#include "interp/command_sources.h"
#include "interp/command_table.h"

namespace zub {
namespace {

constexpr int max_command_files = 10;
int CFN = 0;  ///< number of open command files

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

Status run_handler(Handler handler, Command& command) {
  try {
    return handler(command);
  } catch (const std::bad_alloc&) {
    return fail(Message::insufficient_memory);
  } catch (const std::length_error&) {  // a container refused the size before it tried to allocate
    return fail(Message::insufficient_memory);
  }
}

/// Hands a command to the handler of its word.
Execution z_execute(std::string_view text) {
  const CommandWord* row = find_command(text);
  if (!row) return Execution::unknown;
  Command command(std::string(text), row->length());
  const Status status = command.p_clean(run_handler(row->handler, command));
  if (command.declined()) return Execution::unknown;
  if (failed(status) || row->rule == Rule::always || (row->rule == Rule::when_tracing && shows_trace()))
    print_rule();
  return failed(status) ? Execution::failed : Execution::ok;
}

Execution run_commands_of(InputFile& file) {
  std::string text;
  SourceState state;
  while ((state = get_ncmd(file, text)) == SourceState::command) {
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
  printf1("Reading command file: %s\n", name);
  print_rule(76, '=');
  ++CFN;
  const Execution result = run_commands_of(*file);
  --CFN;
  return result;
}

}  // namespace

Execution z_exec(std::string_view text) {
  if (text.empty()) return Execution::ok;
  if (text.starts_with("cf=")) return run_command_file(text.substr(3));

  const Execution result = z_execute(text);
  if (result == Execution::unknown) report_unknown(text);
  if (result == Execution::failed) report_silent_failure(text);
  if (result == Execution::ok || result == Execution::fatal) return result;
  return interpreter.IERRFlg ? Execution::ok : Execution::failed;
}

}  // namespace zub
