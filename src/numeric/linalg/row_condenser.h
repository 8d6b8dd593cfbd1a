#pragma once

#include <span>

#include "base/matrix.h"

namespace zub {

/// Takes the rows of a tall matrix one by one and keeps a short matrix with the same cross products, so that
/// least-squares problems on the two are the same. Whenever a block of rows has come in, Householder
/// reflections fold it into a triangle (sequential accumulation; Lawson and Hanson, 1974, chapter 27). All of
/// that happens in the cache.
class RowCondenser {
 public:
  /// For at most `rows` rows of `width` elements.
  RowCondenser(Index rows, Index width);

  void add(std::span<const double> row);

  /// The short matrix, transposed.
  Matrix columns() const;

 private:
  void fold();

  Matrix columns_;
  Index used_ = 0;
};

}  // namespace zub
