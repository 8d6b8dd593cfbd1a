#include "interp/program.h"

#include <csignal>
#include <cstdlib>
#include <new>

#include "base/constants.h"
#include "base/memory.h"
#include "base/messages.h"
#include "data/commands.h"
#include "expr/derivatives.h"
#include "graph/definition/graph_data.h"
#include "interp/command_sources.h"
#include "interp/dispatcher.h"
#include "interp/help.h"
#include "interp/loops.h"
#include "interp/macros.h"
#include "interp/options.h"
#include "plot/commands.h"
#include "store/cases.h"
#include "store/matrices.h"

namespace zub {
namespace {

/// Prints the program's name and version with the date and time.
void prn_head() {
  standard_output().print("ZUB. Zubanalysis (%3.1fa). ", VERSION);
  prn_time(results());
}

/// Prints the memory figures and the closing line.
void prn_end() {
  const MemoryAccount& memory = memory_account();
  standard_output().print("Current memory: %d bytes. Max memory used: %d bytes.\n", memory.MemReq,
                          memory.MxMReq);
  printf1("End of program. ");
  prn_time(results());
}

Status start_up(const RunOptions& options) {
  interpreter = {.CmdBufL = options.CmdBufL, .IERRFlg = options.IERRFlg};
  // The command buffer is booked whole for the run, as room that a command may fill.
  try {
    require_memory(options.CmdBufL, 1);
  } catch (const std::bad_alloc&) {
    return fail(Message::insufficient_memory);
  }
  memrq(options.CmdBufL, 1);
  const char* table = "variables";
  try {
    alloc_vmax(options.MaxNV);
    table = "matrices";
    alloc_mat(options.MaxMat);
    set_maxstd(options.MaxSTD);
  } catch (const std::bad_alloc&) {
    return fail("Insufficient memory for %s.\n", table);
  }
  printf1("Current memory: %d bytes.\n\n", memory_account().MxMReq);
  return Status::ok;
}

Status run_arguments(const RunOptions& options) {
  for (const std::string_view text : options.commands) {
    if (z_exec(text) != Execution::ok) return Status::failed;
  }
  return Status::ok;
}

void run_interactively() {
  standard_output().print("Starting interactive mode. Max length of command buffer: %d\n",
                          interpreter.CmdBufL - 10);
  const CommandFileReading reading(standard_input());  // it may be a file of commands
  while (const auto text = read_from_prompt()) {
    if (text->starts_with("quit") || text->starts_with("exit")) break;
    execute_typed(*text);
  }
}

/// Releases everything that outlives a command.
Status clear_zub() {
  clear_a();
  rep_free();
  graphs::gdd_free();
  mat_free();
  clear_macros();
  close_help();
  standard_input().release_buffer();
  try {
    return close_plots();
  } catch (const WriteFailure&) {  // it has been reported
    return Status::failed;
  }
}

Status run(std::span<char*> arguments) {
  prn_head();
  if (arguments.empty()) {
    printf1(
        "Syntax: zub commands ...\n"
        "  zub cf=file    runs the commands of a command file\n"
        "  zub i          reads commands at the prompt, up to quit\n"
        "  zub help       shows the subjects of the help\n");
    return Status::ok;
  }
  const auto options = read_options(arguments);
  if (!options || failed(start_up(*options))) return Status::failed;

  Status status = run_arguments(*options);
  set_output_level(OutputLevel::normal);
  if (options->I_Flag) {
    run_interactively();
    status = Status::ok;
  }
  const bool warned = warn_of_unfinished_loops();
  if (failed(clear_zub())) status = Status::failed;
  if (warned) print_rule();
  prn_end();
  return status;
}

}  // namespace

int run_program(std::span<char*> arguments) {
  // A write beyond the limit of file sizes fails like one to a full disk, and is reported, instead of
  // ending the program in the middle of a file.
  std::signal(SIGXFSZ, SIG_IGN);
  // Nor does a closed pipe on standard output end it: that is a failure to write standard output, and
  // the files are still written whole.
  std::signal(SIGPIPE, SIG_IGN);
  remove_new_files_on_signals();
  const Status status = run(arguments);
  if (standard_output_arrived()) return failed(status) ? EXIT_FAILURE : EXIT_SUCCESS;
  printfe("Error: can't write: %s\n", "standard output");
  return EXIT_FAILURE;
}

}  // namespace zub
