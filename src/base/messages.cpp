/*
 * Turns message codes into fixed English texts and reports them, so that a command can print an
 * error and return its status in one statement. A code goes through one of the `text_of`
 * overloads, and the text then reaches `printf1` as an argument, not as a format. The `Failure`
 * functions all end in the `fail` template of the header, while the `ignored` pair gives back
 * `Status::ok`, so that the caller counts as successful. `gerr_exit` is the one function here that
 * does not return.
 */
#include "base/messages.h"

#include <cstdlib>

namespace zub {
namespace {

// With no `default` in the switch, a compiler that warns about unhandled enumerators can point to
// a code added without a text. The results are string literals, which live as long as the program,
// so callers may keep the pointer or view the text without a copy.
const char* text_of(Message message) {
  switch (message) {
    case Message::syntax: return "Syntax error.";
    case Message::insufficient_memory: return "Insufficient memory.";
    case Message::no_graph_data: return "Error: no relational/graph data defined.";
    case Message::bad_variable_list: return "Error: syntax error or undefined variables.";
    case Message::too_many_variables: return "Error: exceeded max number of variables.";
    case Message::no_variables: return "Error: no variables.";
    case Message::unreadable_input_file: return "Error: can't open or read input file.";
    case Message::need_two_variables: return "Error: command needs at least two variables.";
    case Message::no_archive: return "Error: no data archive defined.";
    case Message::no_plot_file: return "Error: no PostScript output file.";
    case Message::too_many_sequence_structures:
      return "Error: exceeded max number of sequence data structures.";
    case Message::need_sequence_zero: return "Error: need sequence 0 data structure.";
    case Message::no_sequence_data: return "Error: no sequence data defined.";
    case Message::too_many_parameters: return "Error: exceeded max number of model parameters.";
    case Message::no_episode_data: return "Error: no episode data defined.";
    case Message::keep_with_drop: return "Error: keep and drop options not compatible.";
    case Message::need_time_points: return "Error: need time points/periods.";
    case Message::no_data_matrix: return "Error: no data matrix (command ignored).";
    case Message::no_patterns: return "Error: no patterns defined.";
    case Message::bad_pattern: return "Error in pattern definition.";
    case Message::pattern_outside_state_space:
      return "Pattern definition inconsistent with selected state space.";
    case Message::too_many_string_variables: return "Error: exceeded max number of string variables.";
    case Message::no_memory_for_strings: return "Error: insufficient memory for string variables.";
    case Message::need_rc: return "Error: need an rc parameter.";
    case Message::need_even_points: return "Error: need even number of points.";
    case Message::need_two_points: return "Error: need at least two points.";
    case Message::need_output_file: return "Error: need an output file.";
    case Message::no_cases_selected: return "Error: selection results in zero cases.";
    case Message::need_single_wave: return "Error: must be only a single wave.";
    case Message::fewer_cases_than_variables:
      return "Error: number of cases is less than number of variables.";
    case Message::need_two_groups: return "Error: need at least two groups.";
    case Message::bad_function: return "Syntax error in function definition.";
    case Message::periods_must_begin_at_zero: return "Error: time periods must begin with zero.";
    case Message::bad_model: return "Syntax error in model definition.";
    case Message::too_many_y_terms: return "Error: exceeded maximum number of y terms.";
    case Message::y_terms_not_recursive: return "Error: y terms must be recursive.";
    case Message::command_files_too_deep: return "Error: reached max level of command files.";
    case Message::need_multi_episode_data: return "Error: need multi-episode data.";
    case Message::episode_data_failed: return "Error in creating episode data.";
    case Message::episode_variables_refused: return "Error: cannot use type 5 variables (type 3 operators).";
    case Message::record_columns_refused: return "Error: reference to cj terms not possible.";
    case Message::brackets_in_list: return "Error: varlist must not contain brackets.";
    case Message::command_too_long: return "Error: exceeded max length of command buffer.";
    case Message::bad_value_labels: return "Error: in reading value labels.";
  }
  // Reached only by a value that is no enumerator, such as some other number cast to `Message`;
  // without it the function would run off its end, which is undefined behaviour.
  return "Undefined error.";
}

// These texts start in lower case because `p_warn` puts "Warning: " in front of them.
const char* text_of(Warning warning) {
  switch (warning) {
    case Warning::selection_ignored: return "sel parameter ignored.";
    case Warning::incompatible_with_splitting: return "procedure is incompatible with episode splitting.";
    case Warning::episode_variables_in_list: return "varlist contains type 5 variables.";
  }
  return "Warning ...";
}

// The phrases carry no colon, as `p_wmsg` adds it together with the file: `Written::data` and the
// file a.dat print "Data written to: a.dat".
const char* text_of(Written what) {
  switch (what) {
    case Written::data: return "Data written to";
    case Written::covariance_matrix: return "Covariance matrix written to";
    case Written::estimated_values: return "Estimated values written to";
  }
  return "... ";
}

}  // namespace

// The `fail` template passes its format here before the arguments are filled in, so the opening
// must stand literally in the format: "Error: %s\n" matches whatever the argument holds. The
// comparison respects case and looks only at the start of the text.
void start_message(std::string_view text) {
  for (const std::string_view opening : {"Error", "Syntax error", "Insufficient memory"}) {
    if (text.starts_with(opening)) return begin_message_line();
  }
}

// The check for an unfinished line has to come before the print, as it goes by the last byte
// already written. With `newlines` 0 the line stays open for more text, and 2 leaves a blank line
// below the message.
void p_err(Message message, int newlines) {
  start_message(text_of(message));
  printf1("%s", text_of(message));
  prnchar('\n', newlines);
}

void p_warn(Warning warning, int newlines) {
  printf1("Warning: %s", text_of(warning));
  prnchar('\n', newlines);
}

void p_wmsg(Written what, std::string_view file, int newlines) {
  printf1("%s: %s", text_of(what), file);
  prnchar('\n', newlines);
}

Failure fail(Message message) { return fail("%s\n", text_of(message)); }
Failure ps_err(std::string_view path) { return fail("Error: can't open: %s\n", path); }
Failure p_serr(std::string_view text) { return fail("Error: %s\n", text); }

// The user sees an error text, but the caller gets `Status::ok`, so whatever stops on a failed
// command goes on after this one.
Status ignored(Message message) {
  p_err(message);
  return Status::ok;
}

Status ignored(std::string_view reason) {
  printf1("%s (command ignored).\n", reason);
  return Status::ok;
}

void gerr_exit(int check) {
  printfe("ERROR %d. CAN'T CONTINUE.\n", check);
  printfe("PLEASE REPORT THIS ERROR TO THE PROGRAM'S AUTHOR.\n");
  // `std::exit` still destroys static objects, among them the standard output writer, whose
  // destructor flushes, so results printed before the stop are not lost in its buffer.
  // `std::abort` would skip that.
  std::exit(EXIT_FAILURE);
}

}  // namespace zub
