#pragma once

// Printing matrices and labelled values.

#include <span>
#include <string_view>

#include "base/matrix.h"
#include "base/writer.h"

namespace zub {

/// Writes a matrix, one line per row.
void mprd(Writer& out, const Matrix& matrix, const NumberFormat& format);

/// Prints a line of results: the label padded to `width`, a blank and the value.
void prn_sfmt(std::string_view label, int width, const NumberFormat& format, double value);

/// The ways to write a symmetric matrix, numbered as in prn=. Any other number means `triangle`.
enum class SymmetricLayout {
  triangle = 0,               ///< the lower triangle with the diagonal, one line per row
  square = 1,                 ///< the whole matrix, one line per row
  below_diagonal_column = 2,  ///< the lower triangle without the diagonal, one value per line
  triangle_column = 3,        ///< the lower triangle with the diagonal, one value per line
  square_column = 4,          ///< the whole matrix, one value per line
};

/// Writes a packed symmetric matrix of order `n`.
void prn_f1mat(Writer& out, SymmetricLayout layout, const NumberFormat& format, Index n,
               std::span<const double> packed);

}  // namespace zub
