/*
 * Parses the text that limits a matrix expression to some of its elements. One scanner runs
 * through it from left to right, so rows, columns and default must be read in that order, and each
 * choice takes the comma behind it. The choices set flags in arrays sized beforehand; the default
 * becomes a matrix. A failure skips the stages after it and ends in one common error.
 */
#include "expr/matrix_selection.h"

#include <algorithm>

#include "base/messages.h"
#include "base/scanner.h"
#include "store/matrices.h"
#include "store/matrix_errors.h"

namespace zub {
namespace {

/// Reads an index or a range. Indices outside the matrix are ignored.
bool read_indices(Scanner& scan, std::span<char> selected) {
  const std::optional<int> from = scan.integer();
  std::optional<int> step = 1;
  std::optional<int> to = from;
  if (from && scan.accept('(')) {
    step = scan.integer();
    to = step && scan.accept(')') ? scan.integer() : std::nullopt;
  }
  // `to` is set only after `from` and `step` were read, so `*step` has a value here.
  if (!to || *step < 1) return false;
  Index index = *from;
  // Lifts a start below 1 to the first member of the range that is at least 1: from -3 by 2, 5 / 2
  // * 2 adds 4 and gives 1.
  if (index < 1) index += (*step - index) / *step * *step;
  for (; index <= std::min<Index>(*to, std::ssize(selected)); index += *step) selected[index - 1] = true;
  return true;
}

/// Reads the choice of rows or of columns, and the comma behind it.
bool read_choice(Scanner& scan, std::span<char> selected) {
  if (scan.accept('*')) {
    std::ranges::fill(selected, true);
    return scan.accept(',');
  }
  const bool complement = !scan.accept('+') && scan.accept('-');
  const bool is_list = scan.accept('(');
  do {
    if (!read_indices(scan, selected)) return false;
  } while (is_list && scan.accept(','));
  if (complement) std::ranges::transform(selected, selected.begin(), std::logical_not());
  return (!is_list || scan.accept(')')) && scan.accept(',');
}

enum class Default { read, faulty, unknown_matrix };

Default read_default(Scanner& scan, Matrix& defaults) {
  if (const auto number = scan.real()) {
    defaults = Matrix(1, 1, *number);
    return scan.at_end() ? Default::read : Default::faulty;
  }
  const auto name = get_mname(scan);
  if (!name || !scan.at_end()) return Default::faulty;
  const auto id = require_matrix(*name);  // which names the command when it fails
  if (!id) return Default::unknown_matrix;
  defaults = matrix_slot(*id).MatVal;
  return Default::read;
}

}  // namespace

std::optional<MatrixSelection> sel_expr(std::string_view text, Index rows, Index cols) {
  MatrixSelection selection = {Array<char>(rows), Array<char>(cols)};
  Scanner scan(text);
  const bool chosen = read_choice(scan, selection.rows) && read_choice(scan, selection.cols);
  const Default found = chosen ? read_default(scan, selection.defaults) : Default::faulty;
  if (found == Default::read) return selection;
  // For an unknown matrix, `require_matrix` has already named the command.
  if (found == Default::faulty) m_cmdmsg();
  return fail("Error in selection string.\n");
}

}  // namespace zub
