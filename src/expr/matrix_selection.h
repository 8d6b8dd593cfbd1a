#pragma once

#include <optional>
#include <string_view>

#include "base/matrix.h"

namespace zub {

/// Which elements of a matrix expression are computed, and what the others are.
struct MatrixSelection {
  Array<char> rows;  ///< whether each row is selected
  Array<char> cols;
  Matrix defaults;  ///< repeated as needed

  bool contains(Index i, Index j) const { return rows[i] && cols[j]; }
};

/// Reads "rows,columns,default" for a matrix of the given size, or reports an error. Rows and columns are
/// *, an index, a range a(s)b or a list of these in parentheses; a leading minus chooses all others.
std::optional<MatrixSelection> sel_expr(std::string_view text, Index rows, Index cols);

}  // namespace zub
