/*
 * Writes matrices and labelled values as text, leaving the form of each number to the
 * `NumberFormat`. The matrix printers write to the caller's `Writer`, whereas `prn_sfmt` goes
 * through `printf1` and so obeys the output level.
 */
#include "base/tables.h"

#include "base/output.h"

namespace zub {

void mprd(Writer& out, const Matrix& matrix, const NumberFormat& format) {
  for (Index i = 0; i < matrix.rows(); ++i) {
    out.numbers(format, matrix.row(i));
    out.newline();
  }
}

void prn_sfmt(std::string_view label, int width, const NumberFormat& format, double value) {
  printf1("%-*s %s\n", width, label, format(value));
}

void prn_f1mat(Writer& out, SymmetricLayout layout, const NumberFormat& format, Index n,
               std::span<const double> packed) {
  using enum SymmetricLayout;
  const bool whole = layout == square || layout == square_column;
  // Relies on the numbering of the layouts, 2 to 4.
  const bool one_per_line = layout >= below_diagonal_column && layout <= square_column;
  for (Index i = 0; i < n; ++i) {
    // For n = 3 the rows hold 1, 2, 3 values with the diagonal and 0, 1, 2 without it.
    const Index length = whole ? n : layout == below_diagonal_column ? i : i + 1;
    for (Index j = 0; j < length; ++j) {
      out.number(format, packed[packed_index(i, j)]);
      if (one_per_line) out.newline();
    }
    if (!one_per_line) out.newline();
  }
}

}  // namespace zub
