#pragma once

// Cholesky factors and inverses of symmetric matrices. Factoring costs n^3/3 operations, inverting n^3.

#include <optional>
#include <span>

#include "base/matrix.h"

namespace zub {

/// A symmetric or lower-triangular matrix as its lower triangle with the diagonal, row after row.
/// Element (i, j) lies at `packed_index(i, j)`.
using PackedSymmetric = Array<double>;

/// The lower triangle of a square matrix.
PackedSymmetric pack_lower_triangle(const Matrix& a);

/// The packed matrix of order `n` in full, with zeros above the diagonal.
Matrix unpack_lower_triangle(Index n, std::span<const double> packed);

/// The packed matrix of order `n` in full, with both triangles.
Matrix unpack_symmetric(Index n, std::span<const double> packed);

/// Replaces the packed matrix A of order `n` by its Cholesky factor L, A = L L'. Returns 0, or the row
/// (counted from 1) whose squared pivot is not positive or below `EPSI1` times the largest magnitude in that
/// row of A, so that the test does not depend on the size of the elements.
[[nodiscard]] Index decomp(Index n, std::span<double> a);

/// The same with a test against the diagonal: a squared pivot that keeps less than the share `EPSI1` of its
/// diagonal element of A fails, as a pivot of `syminv` does. Scaling a row and its column by any factor
/// leaves the test as it is: the Newton steps of the minimisers take it, so that they do not depend on the
/// units of the parameters.
[[nodiscard]] Index decomp_scale_free(Index n, std::span<double> a);

/// Replaces `b` by the solution of L L' x = b, for the packed factor that `decomp` left.
void cholesky_solve(std::span<const double> factor, std::span<double> b);

/// Replaces the upper triangle of the symmetric `a` by the factor R with A = R'R, and leaves the rest alone.
/// Returns 0, or the order of the first leading minor that is not positive.
[[nodiscard]] Index dpofa(Matrix& a);

/// The inverse of R'R, in both triangles, for the factor R in the upper triangle of the square `r`. Nothing
/// when a diagonal element of R is 0.
std::optional<Matrix> dpodi(const Matrix& r);

/// mantissa * 10^exponent with the mantissa in [1, 10), or 0.
struct Determinant {
  double mantissa = 1;
  Index exponent = 0;
};

/// The determinant of R'R for a triangular factor R.
Determinant cholesky_determinant(const Matrix& r);

/// Inverts the packed positive semi-definite matrix of order `n` by sweeping its pivots in order, and returns
/// the rank. A pivot is skipped when it, or through it an earlier one, would keep no more than the share
/// `EPSI1` of its diagonal element; its row and column become 0, and the rest is the inverse of the rest.
/// Where a diagonal element is a difference of sums, as a variance is, it may be such rounding itself:
/// `sums`, when given, holds for each diagonal element the size of the sums it was formed from, and a
/// pivot of at most `EPSI2` times that counts as zero too.
[[nodiscard]] Index syminv(Index n, std::span<double> a, std::span<const double> sums = {});

/// The same for a full matrix: the lower triangle is read, and both are written.
[[nodiscard]] Index syminv(Matrix& a, std::span<const double> sums = {});

}  // namespace zub
