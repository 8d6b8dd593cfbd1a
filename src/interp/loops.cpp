#include "interp/loops.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/conversion.h"
#include "expr/matrix_expression.h"
#include "interp/conditions.h"
#include "store/matrices.h"

namespace zub {
namespace {

constexpr Index max_loop_levels = 100;
constexpr Index max_recorded_commands = 1000;

/// The bytes that the memory account books for a level's list of commands, and for a recorded text: four
/// to an entry of the list, and four to a character with one more for the end.
constexpr std::int64_t list_bytes = 4 * max_recorded_commands;
std::int64_t text_bytes(std::string_view text) { return 4 * (std::ssize(text) + 1); }

enum class LoopKind { repeat, while_true };

enum class Phase {
  recording,  ///< the first pass
  skipped,    ///< a while that was false at its start, or a loop that was refused, on the way to its end word
  recorded,   ///< the end word has come
  replaying,
  pass_ended,  ///< while replaying, a macro that the pass calls has met the end word
};

struct Loop {
  LoopKind REPTyp;
  Phase REPSFlg = Phase::recording;
  std::vector<std::string> REPCmd;        ///< the recorded commands
  std::string REPExpr;                    ///< while: the condition
  std::int64_t REPICNT = 0;               ///< repeat: passes still to be made, counting the current one
  std::string counter;                    ///< repeat: the name of the counter matrix, if any
  int counter_level = 0;                  ///< the macro level to which that matrix is local
  int macro_level = MacroExLevel();       ///< commands of macros called from here on are not recorded
  int replay_level = 0;                   ///< the macro level at which the replay runs
  int conditions = open_conditions();     ///< the if levels that were open before the loop
  MemoryCharge level_charge{list_bytes};  ///< the level, with its condition
  MemoryCharge recorded_charge;           ///< the recorded commands
};

struct LoopState {
  std::vector<Loop> loops;   ///< outermost first
  bool BREAKFlg = false;     ///< a break is on the way to the end word of its loop
  int skipped_loops = 0;     ///< loops opened, and not yet closed, among the skipped commands
  int aborts = 0;            ///< how often all loops were ended, by which a replay sees that its own is gone
  bool refused = false;      ///< the command that failed has refused a loop, which stays open to its end word
  bool passed_over = false;  ///< the command has been passed over on the way to an end word
};

LoopState state;

Index REPLev() { return std::ssize(state.loops) - 1; }  ///< the innermost level

/// The word of a kind of loop, as the traces show it.
const char* rep_ptyp(LoopKind kind) { return kind == LoopKind::repeat ? "repeat " : "while "; }
bool opens_loop(std::string_view text) { return text.starts_with("repeat") || text.starts_with("while("); }
bool ends_loop(std::string_view text) { return text == "endrepeat" || text == "endwhile"; }
bool in_skipped_loop() { return !state.loops.empty() && state.loops.back().REPSFlg == Phase::skipped; }

/// The counter matrix, unless the body has deleted it. A local matrix of the same name does not hide it.
std::optional<MatrixId> counter_of(const Loop& loop) {
  for (MatrixId id = 0; !loop.counter.empty() && id < std::ssize(matrix_table.slots); ++id) {
    const MatrixSlot& slot = matrix_slot(id);
    if (slot.MatName == loop.counter && slot.MatLoc == loop.counter_level) return id;
  }
  return std::nullopt;
}

void close_innermost() {
  if (const auto counter = counter_of(state.loops.back())) delete_matrix(*counter);
  state.loops.pop_back();
  state.BREAKFlg = false;
  state.skipped_loops = 0;
}

// Recording and skipping.

/// Turns the innermost loop into one that runs no more: the commands up to its end word are passed over,
/// and that word closes it without a replay.
Status refuse_innermost() {
  state.loops.back().REPSFlg = Phase::skipped;
  state.loops.back().REPCmd.clear();
  state.loops.back().recorded_charge = {};
  close_conditions(state.loops.back().conditions);  // their endif is among the commands passed over
  state.refused = true;
  return Status::failed;
}

/// Refuses the loop of `level`, whose recording `text` would overflow. The loops inside it go, and the end
/// words that are still to come for them are passed over with the rest.
Status refuse_overflowing(Index level, std::string_view text, bool text_closes_innermost) {
  const bool words_are_counted = in_skipped_loop() || state.BREAKFlg;  // see prn_nex
  int pending = state.skipped_loops + static_cast<int>(REPLev() - level);
  if (text_closes_innermost) {
    --pending;
  } else if (opens_loop(text)) {
    ++pending;  // its own handler does not run, but its end word comes
  } else if (words_are_counted && ends_loop(text)) {
    --pending;
  }
  while (REPLev() > level) close_innermost();
  state.skipped_loops = pending;
  static_cast<void>(fail("Error: exceeded max number of commands in loop.\n"));
  return refuse_innermost();
}

/// Stores a command in the loops that are recording, from level `innermost` outward.
Status rep_scmd(std::string_view text, Index innermost) {
  for (Index level = innermost; level >= 0 && state.loops[level].REPSFlg != Phase::replaying; --level) {
    Loop& loop = state.loops[level];
    loop.macro_level = std::min(loop.macro_level, MacroExLevel());  // it may have outlived its macro
    if (loop.REPSFlg != Phase::recording || loop.macro_level < MacroExLevel()) continue;
    if (std::ssize(loop.REPCmd) == max_recorded_commands) {
      return refuse_overflowing(level, text, innermost < REPLev());
    }
    loop.REPCmd.emplace_back(text);
    loop.recorded_charge.add(text_bytes(text));
  }
  return Status::ok;
}

/// Passes over a command on the way to the end word of the innermost loop.
Status prn_nex(std::string_view text) {
  state.passed_over = true;
  state.skipped_loops += opens_loop(text) - ends_loop(text);
  printf2("Not executed: %.60s\n", text);
  return Status::ok;
}

/// Handles break and the commands that it skips; nothing for any other command.
std::optional<Status> check_break(std::string_view text) {
  if (state.BREAKFlg) return prn_nex(text);
  if (text != "break") return std::nullopt;
  if (state.loops.empty()) {
    printf1("Error: misplaced break.\n");
    return Status::failed;
  }
  state.BREAKFlg = true;
  printf2("break\n\n");
  return Status::ok;
}

// Opening and closing.

Status trace_opening(LoopKind kind) {
  printf2("%s[level %d]. Current memory: %d bytes.\n", rep_ptyp(kind), REPLev() + 1, memory_account().MemReq);
  if (REPLev() + 1 == max_loop_levels) return fail("Error: exceeded maximal level of loops.\n");
  return Status::ok;
}

/// The value of a while condition.
std::optional<ConditionValue> rep_expr(std::string_view expression, Index level) {
  const ConditionValue condition = evaluate_condition(expression);
  if (condition.error == ConditionError::not_scalar) {
    return fail("Error: while() needs a scalar expression.\n");
  }
  if (condition.error == ConditionError::not_evaluable) {
    return fail("Error: can't evaluate while expression (level %d).\nExpression: %s\n", level, expression);
  }
  return condition;
}

std::optional<std::int64_t> read_pass_count(Scanner& scan) {
  const auto count = scan.accept("(n=") ? n_mexpr(scan, 1) : std::nullopt;
  if (!count || count->rows != 1 || count->cols != 1 || !((*count)[0].MX(0, 0) >= 1)) return std::nullopt;
  return saturated_int<std::int64_t>((*count)[0].MX(0, 0));
}

/// The end word of a loop. It completes the recording; in a replay, where the loop has recorded the call
/// of a macro that holds it, it ends the pass.
Status complete_recording(LoopKind kind) {
  Loop* const loop = state.loops.empty() ? nullptr : &state.loops.back();
  const bool ends_pass = loop && loop->REPSFlg == Phase::replaying && MacroExLevel() > loop->replay_level;
  if (!loop || loop->REPTyp != kind || (loop->REPSFlg == Phase::replaying && !ends_pass)) {
    return fail("Error: unbalanced end%s\n", shows_trace() ? rep_ptyp(kind) : "");
  }
  state.BREAKFlg = state.BREAKFlg || in_skipped_loop();
  loop->REPSFlg = ends_pass ? Phase::pass_ended : Phase::recorded;
  return Status::ok;
}

// Replaying.

/// Whether the innermost loop makes another pass; nothing when its condition fails.
std::optional<bool> begin_next_pass() {
  if (state.BREAKFlg) return false;
  Loop& loop = state.loops.back();
  if (loop.REPTyp == LoopKind::while_true) {
    const auto condition = rep_expr(loop.REPExpr, REPLev());
    return condition ? std::optional(condition->holds()) : std::nullopt;
  }
  if (--loop.REPICNT <= 0) return false;
  if (const auto counter = counter_of(loop)) modify_matrix(*counter).values().front() += 1;
  return true;
}

/// Runs the commands once, or until a failure under ierr has ended the loops.
Execution run_pass(std::span<const std::string> commands, Executor execute) {
  const Index level = REPLev();
  const int aborts = state.aborts;
  const int conditions = open_conditions();
  for (const std::string& text : commands) {
    const Execution result = execute(text);
    if (result == Execution::ok && state.aborts == aborts) continue;
    close_conditions(conditions);
    if (result != Execution::pass_ended) return result;
    state.loops.back().REPSFlg = Phase::replaying;
    return Execution::ok;
  }
  if (REPLev() == level) return Execution::ok;
  printf1("Error: unbalanced end\n");
  close_conditions(conditions);
  return Execution::failed;
}

void trace_pass(std::string_view prefix, Index pass) {
  printf2("%s%s[level %d, iteration %d]. Current memory: %d bytes.\n", prefix,
          rep_ptyp(state.loops.back().REPTyp), REPLev(), pass, memory_account().MemReq);
}

/// Opens a loop that was refused: nothing runs up to its end word, which closes it.
Status open_refused(LoopKind kind) {
  state.loops.push_back({.REPTyp = kind});
  return refuse_innermost();
}

Status open_repeat(Command& command) {
  if (failed(trace_opening(LoopKind::repeat))) return Status::failed;
  Scanner scan(command.arguments());
  const auto passes = read_pass_count(scan);
  if (!passes || (scan.peek() != ')' && scan.peek() != ',')) return p_serr(command.text());

  Loop loop{.REPTyp = LoopKind::repeat, .REPICNT = *passes};
  if (scan.accept(',')) {
    const auto name = require_mname(scan);
    if (!name) return Status::failed;
    // The name is all there is up to the closing ')', which ends the command.
    const bool is_whole = get_vnlen(*name) == name->size() && scan.accept(')') && scan.at_end();
    if (!is_whole) return p_serr(command.text());
    if (mat_getidx(*name)) return fail("Error: %s\nMatrix already exists.\n", command.text());
    const auto counter = mat_newmat(*name, Matrix(1, 1, 1.0), command.text());
    if (!counter) return Status::failed;
    loop.counter = *name;
    loop.counter_level = matrix_slot(*counter).MatLoc;
  }
  printf2("Repeat for %d iterations.%s%s\n", *passes,
          loop.counter.empty() ? "" : " Created matrix: ", loop.counter);
  state.loops.push_back(std::move(loop));
  return Status::ok;
}

Status open_while(Command& command) {
  if (failed(trace_opening(LoopKind::while_true))) return Status::failed;
  const auto expression = condition_in(command.arguments());
  if (!expression) return p_serr(command.text());
  const auto condition = rep_expr(*expression, REPLev() + 1);
  if (!condition) return Status::failed;

  printf2("expression: %s  Initial value: %lg%s\n", *expression, condition->value,
          condition->holds() ? "" : " [false]");
  state.loops.push_back({.REPTyp = LoopKind::while_true,
                         .REPSFlg = condition->holds() ? Phase::recording : Phase::skipped,
                         .REPExpr = std::string(*expression)});
  state.loops.back().level_charge.add(text_bytes(*expression));
  return Status::ok;
}

}  // namespace

std::optional<Status> filter_command(std::string_view text) {
  state.refused = false;
  state.passed_over = false;
  const bool closes_innermost =
      ends_loop(text) && state.skipped_loops == 0 && (in_skipped_loop() || !in_skipped_branch());
  if (closes_innermost) {
    const bool is_replayed = !state.loops.empty() && state.loops.back().REPSFlg == Phase::replaying;
    if (!is_replayed && failed(rep_scmd(text, REPLev() - 1))) return Status::failed;
    return std::nullopt;
  }
  if (failed(rep_scmd(text, REPLev()))) return Status::failed;
  if (in_skipped_loop()) return prn_nex(text);
  if (const auto handled = check_if(text, !state.BREAKFlg)) return handled;
  if (in_skipped_branch()) return Status::ok;
  return check_break(text);
}

bool is_passed_over() { return state.passed_over; }

bool is_skipping() { return in_skipped_loop() || state.BREAKFlg || in_skipped_branch(); }

Status z_repeat(Command& command) {
  return failed(open_repeat(command)) ? open_refused(LoopKind::repeat) : Status::ok;
}

Status z_while(Command& command) {
  return failed(open_while(command)) ? open_refused(LoopKind::while_true) : Status::ok;
}

Status z_endrepeat(Command&) { return complete_recording(LoopKind::repeat); }

Status z_endwhile(Command&) { return complete_recording(LoopKind::while_true); }

Execution replay_if_due(Executor execute) {
  if (state.loops.empty()) return Execution::ok;
  if (state.loops.back().REPSFlg == Phase::pass_ended) return Execution::pass_ended;
  if (state.loops.back().REPSFlg != Phase::recorded) return Execution::ok;
  state.loops.back().REPSFlg = Phase::replaying;
  state.loops.back().replay_level = MacroExLevel();
  const std::vector<std::string> commands = std::move(state.loops.back().REPCmd);
  const int aborts = state.aborts;
  for (Index pass = 1;; ++pass) {
    const std::optional<bool> again = begin_next_pass();
    if (!again) return Execution::failed;
    trace_pass(*again ? "" : "end", pass);
    if (!*again) break;
    if (shows_trace()) print_rule();
    const Execution result = run_pass(commands, execute);
    if (result != Execution::ok || state.aborts != aborts) return result;
  }
  close_innermost();
  return Execution::ok;
}

void rep_free() {
  while (!state.loops.empty()) close_innermost();
  state.refused = false;
  ++state.aborts;
}

void rep_free_after_failure() {
  if (!state.refused) rep_free();
}

bool warn_of_unfinished_loops() {
  if (state.loops.empty()) return false;
  standard_output().print("Warning: program ends with incomplete loop.\n");
  if (state.BREAKFlg) standard_output().print("Warning: program ends with unfinished break.\n");
  return true;
}

}  // namespace zub
