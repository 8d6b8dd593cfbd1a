#pragma once

// Rows of numbers that a command gathers once and reads in many passes, such as the regressors of a
// quantal response model or the covariates of the pieces of a rate model.

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "base/array.h"

namespace zub {

/// The values are kept as floats while every one is exactly a float, as those that the data matrix stores
/// as floats or small integers are: they take half the memory, each pass over them reads half as much, and
/// they read back as the same doubles. The first value that is not a float turns them all into doubles.
class NarrowRows {
 public:
  NarrowRows() = default;
  /// `rows` rows of `columns` zeros.
  NarrowRows(Index rows, Index columns);

  Index rows() const { return rows_; }
  Index cols() const { return columns_; }
  /// Whether the values are kept as floats.
  bool narrow() const { return narrow_; }

  double operator()(Index row, Index column) const {
    const Index at = row * columns_ + column;
    return narrow_ ? floats_[at] : doubles_[at];
  }

  void set(Index row, Index column, double value) {
    const Index at = row * columns_ + column;
    if (narrow_ && as_float(value) == value) {
      floats_[at] = static_cast<float>(value);
      return;
    }
    if (narrow_) widen();
    doubles_[at] = value;
  }

  /// Sets the values of row `row`, one for each column.
  void set_row(Index row, std::span<const double> values);

  /// Sets the values of column `column` in the rows from `first` on, one for each row.
  void set_column(Index first, Index column, std::span<const double> values);

  /// The same for floats, which are kept as they are while the values are narrow.
  void set_column(Index first, Index column, std::span<const float> values);

  /// Appends a row with `values`, one for each column.
  void add_row(std::span<const double> values) {
    if (narrow_) {
      floats_.resize(floats_.size() + columns_);
    } else {
      doubles_.resize(doubles_.size() + columns_);
    }
    set_row(rows_++, values);
  }

  /// Makes room for `rows` rows in all, without taking them.
  void reserve(Index rows) {
    if (narrow_) {
      floats_.reserve(cell_count(rows, columns_));
    } else {
      doubles_.reserve(cell_count(rows, columns_));
    }
  }

  /// Calls `visit` with the first of the values of row `row` as they are kept: a `const float*` while the
  /// values are narrow, a `const double*` afterwards.
  template <class Visit>
  void visit_row(Index row, Visit visit) const {
    if (narrow_) {
      visit(floats_.data() + row * columns_);
    } else {
      visit(doubles_.data() + row * columns_);
    }
  }

  /// Row `row` as doubles in `to`, which has a place for each column.
  void copy_row(Index row, std::span<double> to) const {
    const Index first = row * columns_;
    if (narrow_) {
      const float* const from = floats_.data() + first;
      for (Index j = 0; j < columns_; ++j) to[j] = from[j];
    } else {
      const double* const from = doubles_.data() + first;
      for (Index j = 0; j < columns_; ++j) to[j] = from[j];
    }
  }

  /// The rows from `first` on, as many as fill `to`, as doubles one after the other.
  void copy_rows(Index first, std::span<double> to) const;

  /// Row `row` as doubles: the one kept, or its floats copied into `scratch` as `copy_row` does.
  std::span<const double> row(Index row, std::span<double> scratch) const {
    if (!narrow_) return std::span(doubles_).subspan(row * columns_, columns_);
    copy_row(row, scratch);
    return scratch.first(columns_);
  }

 private:
  /// `value` as a float, which reads back as `value` where that is exactly a float, and else differs from
  /// it: a value beyond the floats' range becomes the largest float of its sign.
  static float as_float(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -largest, largest));
  }

  /// Turns the floats into doubles, for good.
  void widen();

  Index rows_ = 0;
  Index columns_ = 0;
  bool narrow_ = true;
  Array<float> floats_;    ///< the values while they are narrow, row after row
  Array<double> doubles_;  ///< the values once they are not
};

}  // namespace zub
