/*
 * Turns the text of matrix expressions into matrices, with a second matrix of upper bounds when
 * intervals are computed. Parsing gives code that knows its own numbers of rows and columns; then
 * the result is allocated and filled in one of three modes: whole columns, intervals element by
 * element, or plain values in runs of elements. Outside the column mode an element is a unit,
 * numbered row by row from 0. Failures come back as an empty optional or a failed status, and the
 * callers here stop at the first one.
 */
#include "expr/matrix_expression.h"

#include <algorithm>

#include "expr/evaluator.h"
#include "expr/machine/interval_machine.h"
#include "expr/matrix_selection.h"
#include "store/matrices.h"
#include "store/matrix_errors.h"

namespace zub {
namespace {

constexpr std::size_t max_operand_name = 60;

bool has_column_operators(const ExprCode& code) {
  return check_expr(code, VariableTypes::ignored).ntype2 > 0;
}

// Splits the number of the element into row and column, counted from 1 for the user: unit 7 with 3
// columns is element (3,2).
Status report_element(UnitError stop, Index cols) {
  if (!stop) return Status::ok;
  m_cmdmsg();
  printf1("Can't evaluate expression for matrix element (%d,%d).\n", stop.unit / cols + 1,
          stop.unit % cols + 1);
  prn_emsg2(stop.error);
  return Status::failed;
}

/// Calls `evaluate(first, last)` for each run of selected elements, counted row by row.
template <class Evaluate>
Status for_selected_elements(const Matrix& result, const MatrixSelection* selection, Evaluate evaluate) {
  const Index cols = result.cols();
  if (!selection) return report_element(evaluate(0, result.size()), cols);
  for (Index i = 0; i < result.rows(); ++i) {
    // After a run, `last` is at an unselected column, which `++last` skips. With columns 0, 1 and
    // 4 of 5 selected, the runs are [0,2), [3,3) and [4,5), so `evaluate` must accept an empty
    // run.
    for (Index first = 0, last = 0; first < cols; first = ++last) {
      while (last < cols && selection->contains(i, last)) ++last;
      if (failed(report_element(evaluate(i * cols + first, i * cols + last), cols))) return Status::failed;
    }
  }
  return Status::ok;
}

Status evaluate_elements(const ExprCode& code, const MatrixSelection* selection, Matrix& result) {
  const EvalContext context = {.matrix = MatrixPosition{.cols = result.cols()}};
  Evaluator evaluator(code);
  return for_selected_elements(result, selection, [&](Index first, Index last) {
    // Values go straight into their part of the result; elements outside the runs keep what they
    // had until `fill_unselected`.
    return evaluator.evaluate(first, result.values().subspan(first, last - first), context);
  });
}

Status evaluate_intervals(const ExprCode& code, const MatrixSelection* selection, MatrixOperand& result) {
  const EvalContext context = {.matrix = MatrixPosition{.cols = result.cols()}};
  IntervalMachine machine;
  // Gives the upper bounds the same size as the lower ones before single elements are written.
  result.MX1 = result.MX;
  return for_selected_elements(result.MX, selection, [&](Index first, Index last) -> UnitError {
    for (Index element = first; element < last; ++element) {
      // The machine keeps only its last result, so both bounds are taken out before the next
      // element.
      if (const EvalError error = machine.evaluate(code, element, context); failed(error))
        return {error, element};
      result.MX.values()[element] = machine.result().value.lower;
      result.MX1.values()[element] = machine.result().value.upper;
    }
    return {};
  });
}

// Each group of rows is evaluated on its own, so an operator over a whole column sees only the
// rows of its group. `group_ends` holds the row after each group, ascending and not beyond the
// rows of the result.
Status evaluate_columns(const ExprCode& code, std::span<const Index> group_ends, Matrix& result) {
  Evaluator evaluator(code);
  Array<double> column(result.rows());
  Index first = 0;
  for (const Index last : group_ends) {
    for (Index j = 0; j < result.cols(); ++j) {
      const EvalError error =
          evaluator.v_eval2({first, last}, column, {.matrix = MatrixPosition{.matcol = j}});
      if (failed(error)) {
        m_cmdmsg();
        printf1("Can't evaluate expression for matrix column %d.\n", j + 1);
        prn_emsg2(error);
        return Status::failed;
      }
      // The buffer starts anew with each group: for ends 3 and 5, rows 3 and 4 come from places 0
      // and 1.
      for (Index i = first; i < last; ++i) result(i, j) = column[i - first];
    }
    first = last;
  }
  return Status::ok;
}

/// Evaluates in the mode that the code needs. Columns are computed whole, whatever the selection.
Status evaluate_into(const ExprCode& code, const MatrixSelection* selection, MatrixOperand& result) {
  // Column operators are tested first, so such code gives no upper bounds even if it is marked for
  // intervals. The only group end is the number of rows, which makes the whole column one group.
  if (has_column_operators(code)) return evaluate_columns(code, {&code.MatExprRow, 1}, result.MX);
  if (code.IVEXPRFlg) return evaluate_intervals(code, selection, result);
  return evaluate_elements(code, selection, result.MX);
}

// Also overwrites unselected elements that the column mode has computed.
void fill_unselected(const MatrixSelection& selection, Matrix& result) {
  for (Index i = 0; i < result.rows(); ++i) {
    for (Index j = 0; j < result.cols(); ++j) {
      if (!selection.contains(i, j)) result(i, j) = get_matval(selection.defaults, i, j);
    }
  }
}

// Running out of memory becomes a message and an empty optional, which both callers pass on,
// instead of an exception.
std::optional<Matrix> zeros(Index rows, Index cols) {
  try {
    return Matrix(rows, cols);
  } catch (const std::bad_alloc&) {
    m_cmdmsg();
    return fail(Message::insufficient_memory);
  }
}

// A sign rules the shortcut out, because the stored matrix would be taken without it.
bool is_plain_matrix(const ExprCode& code) {
  return code.items.size() == 1 && code.items[0].kind == ItemKind::matrix && !code.items[0].negated;
}

}  // namespace

std::optional<ExprCode> get_mexpr(std::string_view text, Intervals intervals) {
  ParseResult parsed = v_parse(text, {.intervals = intervals, .MatExprFlg = true});
  if (parsed.ok()) return std::move(parsed.code);
  m_cmdmsg();
  printf1("Syntax error (%d) in expression.\n", parsed.number());
  parsed.explain();
  return std::nullopt;
}

std::optional<MatrixOperand> eval_mexpr(const ExprCode& code,
                                        std::optional<std::string_view> selection_text) {
  // A lone matrix needs no evaluation. With a selection it does, as the unselected elements have
  // to be replaced.
  if (!selection_text && is_plain_matrix(code)) return MatrixOperand{matrix_slot(code.items[0].index).MatVal};
  std::optional<MatrixSelection> selection;
  if (selection_text) {
    selection = sel_expr(*selection_text, code.MatExprRow, code.MatExprCol);
    if (!selection) return std::nullopt;
  }
  std::optional<Matrix> values = zeros(code.MatExprRow, code.MatExprCol);
  if (!values) return std::nullopt;

  MatrixOperand result = {std::move(*values)};
  if (failed(evaluate_into(code, selection ? &*selection : nullptr, result))) return std::nullopt;
  if (selection) {
    fill_unselected(*selection, result.MX);
    // Done in every mode; the loops go by the size of the matrix they get, not by that of the
    // expression.
    fill_unselected(*selection, result.MX1);
  }
  return result;
}

// The rows come from the last group end, not from the code, so `group_ends` may not be empty.
// Without column operators the groups do not affect the values, and intervals are not computed
// here.
std::optional<Matrix> eval_mexpr_by_groups(const ExprCode& code, std::span<const Index> group_ends) {
  std::optional<Matrix> result = zeros(group_ends.back(), code.MatExprCol);
  if (!result) return std::nullopt;
  const Status status = has_column_operators(code) ? evaluate_columns(code, group_ends, *result)
                                                   : evaluate_elements(code, nullptr, *result);
  if (failed(status)) return std::nullopt;
  return result;
}

std::optional<OperandList> n_mexpr(Scanner& scan, int count, Intervals intervals,
                                   std::optional<std::string_view> selection) {
  OperandList list;
  for (int k = 0; k < count; ++k) {
    // The comma is taken before each operand but the first, and something must follow it.
    if (k > 0 && failed(m_check1(scan))) return std::nullopt;
    if (scan.at_end()) return mat_err(MatrixError::syntax);
    const std::string_view text = scan.skip_expr();
    const std::optional<ExprCode> code = get_mexpr(text, intervals);
    std::optional<MatrixOperand> operand = code ? eval_mexpr(*code, selection) : std::nullopt;
    if (!operand) return std::nullopt;
    operand->MXName = text.substr(0, max_operand_name);
    // The largest rows and columns are found separately: operands of 2 by 5 and 4 by 1 give 4 and
    // 5, a size that neither has.
    list.rows = std::max(list.rows, operand->rows());
    list.cols = std::max(list.cols, operand->cols());
    list.has_intervals |= operand->MXIV();
    list.operands.push_back(std::move(*operand));
  }
  return list;
}

// The comma is consumed even when the check then fails because nothing follows it.
Status m_check1(Scanner& scan) {
  if (scan.accept(',') && !scan.at_end()) return Status::ok;
  return mat_err(MatrixError::syntax);
}

// With `at_end` set, nothing may follow the parenthesis; otherwise the scanner is left just behind
// it for the caller to go on.
Status m_check2(Scanner& scan, bool at_end) {
  if (scan.accept(')') && (!at_end || scan.at_end())) return Status::ok;
  return mat_err(MatrixError::syntax);
}

}  // namespace zub
