#pragma once

// The error messages of the matrix language. Each is preceded by the text of the running matrix command.

#include <string_view>

#include "base/messages.h"

namespace zub {

enum class MatrixError {
  syntax = 0,
  not_square = 1,
  dimensions = 2,
  insufficient_memory = 3,
  same_names = 4,
  unequal_rows = 5,
  index_definition = 6,
  not_column_vector = 7,
  not_scalar = 8,
  selection_indices = 9,
  matrix_indices = 10,
  interval_width = 11,
  need_block_mode = 12,
  constraint_count = 14,
  result_dimensions = 15,
};

/// Marks the time during which a matrix command runs. `text` must outlive it.
class MatrixCommandScope {
 public:
  explicit MatrixCommandScope(std::string_view text);
  MatrixCommandScope(const MatrixCommandScope&) = delete;
  MatrixCommandScope& operator=(const MatrixCommandScope&) = delete;
  ~MatrixCommandScope();
};

/// Names the running matrix command, if there is one and the trace has not shown it already.
void m_cmdmsg();

/// Reports a standard error of the matrix language.
Failure mat_err(MatrixError error);

/// Reports an error of the matrix language in the caller's own words.
template <class... Args>
Failure mat_err(Format<Args...> format, const Args&... args) {
  m_cmdmsg();
  return fail<Args...>(format, args...);
}

/// Reports a block number that is not one of 1 to `blocks`.
Failure block_out_of_range(int blocks);

}  // namespace zub
