#pragma once

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <span>
#include <utility>

#include "base/array.h"

namespace zub {

/// A dense table stored row by row; rows and columns count from 0.
template <class T>
class Grid {
 public:
  Grid() = default;
  Grid(Index rows, Index cols, T fill = T{})
      : rows_(rows), cols_(cols), values_(cell_count(rows, cols), fill) {}

  /// Takes over `values`, which holds the rows one after the other.
  Grid(Index rows, Index cols, Array<T> values) : rows_(rows), cols_(cols), values_(std::move(values)) {
    assert(std::ssize(values_) == rows * cols);
  }

  /// A table written out in the source: `Matrix::of({{1, 2}, {3, 4}})`.
  static Grid of(std::initializer_list<std::initializer_list<T>> rows) {
    Array<T> values;
    for (const auto& row : rows) values.insert(values.end(), row);
    return Grid(std::ssize(rows), std::ssize(*rows.begin()), std::move(values));
  }

  static Grid identity(Index n) {
    Grid result(n, n);
    for (Index i = 0; i < n; ++i) result(i, i) = 1;
    return result;
  }

  static Grid column_vector(std::span<const T> values) {
    return Grid(std::ssize(values), 1, Array<T>(values.begin(), values.end()));
  }

  Index rows() const { return rows_; }
  Index cols() const { return cols_; }
  Index size() const { return std::ssize(values_); }
  bool empty() const { return values_.empty(); }

  T& operator()(Index i, Index j) { return values_[position(i, j)]; }
  const T& operator()(Index i, Index j) const { return values_[position(i, j)]; }

  std::span<T> row(Index i) { return values().subspan(i * cols_, cols_); }
  std::span<const T> row(Index i) const { return values().subspan(i * cols_, cols_); }

  /// All elements, row after row.
  std::span<T> values() { return values_; }
  std::span<const T> values() const { return values_; }

  /// A copy of column `j`.
  Array<T> column(Index j) const {
    Array<T> result(rows_);
    for (Index i = 0; i < rows_; ++i) result[i] = (*this)(i, j);
    return result;
  }

  void set_column(Index j, std::span<const T> values) {
    for (Index i = 0; i < rows_; ++i) (*this)(i, j) = values[i];
  }

  void fill(T value) { std::fill(values_.begin(), values_.end(), value); }

  Grid transposed() const {
    constexpr Index band = 16;  // rows read side by side, so that writes fill whole cache lines
    Grid result(cols_, rows_);
    for (Index first = 0; first < rows_; first += band) {
      const Index last = std::min(first + band, rows_);
      for (Index j = 0; j < cols_; ++j) {
        for (Index i = first; i < last; ++i) result(j, i) = (*this)(i, j);
      }
    }
    return result;
  }

  bool operator==(const Grid&) const = default;

 private:
  Index position(Index i, Index j) const {
    assert(i >= 0 && i < rows_ && j >= 0 && j < cols_);
    return i * cols_ + j;
  }

  Index rows_ = 0;
  Index cols_ = 0;
  Array<T> values_;
};

using Matrix = Grid<double>;

/// The length of a packed symmetric matrix of order `n`: its lower triangle with the diagonal, row by row.
constexpr Index packed_size(Index n) { return n * (n + 1) / 2; }

/// Where element (i, j), or its mirror image, lies in a packed symmetric matrix.
constexpr Index packed_index(Index i, Index j) { return i >= j ? packed_size(i) + j : packed_size(j) + i; }

}  // namespace zub
