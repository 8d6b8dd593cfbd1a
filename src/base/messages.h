#pragma once

// The standard messages, and the ways to report an error and return in one step.

#include <string_view>

#include "base/output.h"
#include "base/status.h"

namespace zub {

/// The standard error messages, by their numbers.
enum class Message {
  syntax = -1,
  insufficient_memory = -2,
  no_graph_data = -3,
  bad_variable_list = -4,
  too_many_variables = -5,
  no_variables = -6,
  unreadable_input_file = -7,
  need_two_variables = -8,
  no_archive = -9,
  no_plot_file = -10,
  too_many_sequence_structures = -11,
  need_sequence_zero = -12,
  no_sequence_data = -13,
  too_many_parameters = -14,
  no_episode_data = -15,
  keep_with_drop = -16,
  need_time_points = -17,
  no_data_matrix = -18,
  no_patterns = -19,
  bad_pattern = -20,
  pattern_outside_state_space = -21,
  too_many_string_variables = -22,
  no_memory_for_strings = -23,
  need_rc = -24,
  need_even_points = -25,
  need_two_points = -26,
  need_output_file = -27,
  no_cases_selected = -28,
  need_single_wave = -29,
  fewer_cases_than_variables = -30,
  need_two_groups = -31,
  bad_function = -32,
  periods_must_begin_at_zero = -33,
  bad_model = -34,
  too_many_y_terms = -35,
  y_terms_not_recursive = -36,
  command_files_too_deep = -37,
  need_multi_episode_data = -38,
  episode_data_failed = -39,
  episode_variables_refused = -40,
  record_columns_refused = -41,
  brackets_in_list = -42,
  command_too_long = -43,
  bad_value_labels = -44,
};

enum class Warning { selection_ignored, incompatible_with_splitting, episode_variables_in_list };

/// What a command has written to a file.
enum class Written { data, covariance_matrix, estimated_values };

/// Prints a standard error message.
void p_err(Message message, int newlines = 1);

/// Prints "Warning: " and a standard warning.
void p_warn(Warning warning, int newlines = 1);

/// Prints a note like "Data written to: file".
void p_wmsg(Written what, std::string_view file, int newlines = 1);

/// Reports a standard error: `return fail(Message::syntax);`
Failure fail(Message message);

/// Before an error message, which is to begin a line of its own: ends the line of results if it is
/// unfinished. A `text` that goes on with a message begun before is left as it is.
void start_message(std::string_view text);

/// Reports an error in the caller's own words, line end included.
template <class... Args>
Failure fail(Format<Args...> format, const Args&... args) {
  start_message(format.text);
  printf1<Args...>(format, args...);
  return {};
}

/// Reports a file that cannot be opened.
Failure ps_err(std::string_view path);

/// Reports "Error: " and `text`.
Failure p_serr(std::string_view text);

/// Says why a command does nothing, which is not a failure: `return ignored(Message::no_data_matrix);`
Status ignored(Message message);

/// The same in the caller's own words: "`reason` (command ignored)."
Status ignored(std::string_view reason);

/// Ends the program because of an inconsistency that no input should be able to cause.
[[noreturn]] void gerr_exit(int check);

}  // namespace zub
