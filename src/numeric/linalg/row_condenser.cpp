/*
 * Buffers incoming rows as the columns of a matrix, so that the reflections of a fold run along
 * contiguous memory; a full buffer is folded only when the next row arrives.
 */
#include "numeric/linalg/row_condenser.h"

#include "numeric/linalg/reflection.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

constexpr Index block_rows = 256;

}  // namespace

RowCondenser::RowCondenser(Index rows, Index width)
    : columns_(width, std::min(rows, block_rows + 4 * width)) {}

void RowCondenser::add(std::span<const double> row) {
  if (used_ == columns_.cols()) fold();
  columns_.set_column(used_++, row);
}

Matrix RowCondenser::columns() const {
  Matrix result(columns_.rows(), used_);
  for (Index j = 0; j < columns_.rows(); ++j) dcopy(columns_.row(j).first(used_), result.row(j));
  return result;
}

void RowCondenser::fold() {
  const Index width = columns_.rows();
  for (Index j = 0; j < width; ++j) {
    const Reflection reflection = lhh12(columns_.row(j), j, j + 1);
    for (Index later = j + 1; later < width; ++later) reflection.apply(columns_.row(j), columns_.row(later));
    dclear(columns_.row(j).subspan(j + 1));
  }
  // The triangle fills the first `width` columns: with width 10, a buffer of 296 has 286 free
  // again.
  used_ = width;
}

}  // namespace zub
