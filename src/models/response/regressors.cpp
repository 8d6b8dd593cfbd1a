/*
 * Stores the regressors by rows as floats for as long as each value set survives the conversion,
 * and moves the whole matrix to doubles at the first column that does not.
 */
#include "models/response/regressors.h"

namespace zub::models {

Regressors::Regressors(Index rows, Index columns)
    : rows_(rows), columns_(columns), floats_(cell_count(rows, columns)) {}

void Regressors::set_column(Index column, std::span<const Index> rows, std::span<const double> values) {
  const Index n = std::ssize(rows);
  if (narrow_) {
    float* const to = floats_.data() + column;
    bool exact = true;
    for (Index i = 0; i < n; ++i) {
      if (rows[i] < 0) continue;
      const float value = as_float(values[i]);
      to[rows[i] * columns_] = value;
      // 0.5 comes back equal from a float, 0.1 does not, and one such value widens the matrix.
      exact &= value == values[i];
    }
    if (exact) return;
    // The doubles take the column's values anew.
    widen();
  }
  double* const to = doubles_.data() + column;
  for (Index i = 0; i < n; ++i) {
    if (rows[i] >= 0) to[rows[i] * columns_] = values[i];
  }
}

void Regressors::widen() {
  doubles_.assign(floats_.begin(), floats_.end());
  release(floats_);
  narrow_ = false;
}

}  // namespace zub::models
