#pragma once

// Matrix expressions: the expression language applied element by element, with smaller operands repeated to
// the size of the largest. Errors are reported here, behind the name of the running matrix command.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/matrix.h"
#include "base/scanner.h"
#include "base/status.h"
#include "expr/compiler.h"

namespace zub {

/// Element (i, j), from 0, of a matrix that is repeated as often as needed.
inline double get_matval(const Matrix& values, Index i, Index j) {
  return values(i < values.rows() ? i : i % values.rows(), j < values.cols() ? j : j % values.cols());
}

/// The value of a matrix expression.
struct MatrixOperand {
  Matrix MX;           ///< the elements; their lower bounds if they are intervals
  Matrix MX1;          ///< their upper bounds; empty unless they are intervals
  std::string MXName;  ///< the first 60 characters of the expression

  bool MXIV() const { return !MX1.empty(); }  ///< whether the elements are intervals
  Index rows() const { return MX.rows(); }
  Index cols() const { return MX.cols(); }
};

/// The values of expressions that were separated by commas, each of its own size.
struct OperandList {
  std::vector<MatrixOperand> operands;
  Index rows = 1;              ///< the most rows among them
  Index cols = 1;              ///< the most columns
  bool has_intervals = false;  ///< any of them holds intervals

  MatrixOperand& operator[](Index k) { return operands[k]; }
  const MatrixOperand& operator[](Index k) const { return operands[k]; }
};

/// Compiles a matrix expression. Its size is `MatExprRow` by `MatExprCol`.
std::optional<ExprCode> get_mexpr(std::string_view text, Intervals intervals = Intervals::refused);

/// Evaluates it. With a `selection` "rows,columns,default" only the chosen elements are computed, and the
/// others take the default.
std::optional<MatrixOperand> eval_mexpr(const ExprCode& code,
                                        std::optional<std::string_view> selection = std::nullopt);

/// Evaluates it group by group: whole-column operators see the rows from one of `group_ends` (ascending,
/// exclusive) to the next. The result has `group_ends.back()` rows.
std::optional<Matrix> eval_mexpr_by_groups(const ExprCode& code, std::span<const Index> group_ends);

/// Reads and evaluates `count` expressions, and stops at the character that ends the last one.
std::optional<OperandList> n_mexpr(Scanner& scan, int count, Intervals intervals = Intervals::refused,
                                   std::optional<std::string_view> selection = std::nullopt);

/// Passes a ',' behind which more must follow, or reports a syntax error.
Status m_check1(Scanner& scan);

/// Passes a ')', which with `at_end` must be the last character, or reports a syntax error.
Status m_check2(Scanner& scan, bool at_end = true);

}  // namespace zub
