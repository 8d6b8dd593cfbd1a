#pragma once

// Triangular systems. Each routine reads only the named triangle of the leading rows and columns of `t`.

#include <span>

#include "base/matrix.h"

namespace zub {

enum class Triangle { lower, upper };

/// Whether a system is T x = b or T'x = b.
enum class Transpose { no, yes };

/// Replaces `b` by the solution of the triangular system whose order is the length of `b`. Returns 0, or the
/// position (counted from 1) of the first zero on the diagonal; `b` is then unchanged.
Index dtrsl(const Matrix& t, Triangle triangle, std::span<double> b, Transpose transpose = Transpose::no);

struct ConditionEstimate {
  double rcond = 0;  ///< an estimate of the reciprocal condition number in the 1-norm
  Array<double> z;   ///< of 1-norm 1, with |T z| about rcond |T|: a null vector when rcond is tiny
};

/// Estimates the condition of the triangular matrix of order `n` in O(n^2) operations, by the method of
/// Cline, Moler, Stewart and Wilkinson (1979).
ConditionEstimate dtrco(const Matrix& t, Triangle triangle, Index n);

}  // namespace zub
