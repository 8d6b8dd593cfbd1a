#include "numeric/linalg/svd.h"

#include <cmath>

#include "numeric/linalg/products.h"
#include "numeric/linalg/spectrum.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

constexpr int max_sweeps = 75;  ///< for one singular value

/// A = U B V' with B upper bidiagonal.
struct Bidiagonal {
  Array<double> w;  ///< the diagonal
  Array<double> e;  ///< e[i] stands above w[i]; e[0] is 0
  Matrix left;      ///< U', or empty
  Matrix right;     ///< V', or empty
};

/// Turns `x` into the vector u of the reflection I + u u' / (u[0] g) that takes x to (g, 0, ..., 0), and
/// returns g. A result of 0 stands for no reflection.
double make_reflection(std::span<double> x) {
  const double squares = ddot(x, x);
  if (squares < negligible_squares) return 0;
  const double g = -fsign(std::sqrt(squares), x[0]);
  x[0] -= g;
  return g;
}

/// Applies the reflection (u, g) to the trailing elements of the rows of `vectors` from `first` on.
void reflect_rows(std::span<const double> u, double g, Matrix& vectors, Index first) {
  if (g == 0) return;
  for (Index j = first; j < vectors.rows(); ++j) {
    const std::span<double> x = vectors.row(j).last(u.size());
    daxpy(ddot(u, x) / (u[0] * g), u, x);
  }
}

/// Applies the reflection (u, g) to the trailing elements of the columns of `vectors` from `first` on.
void reflect_columns(std::span<const double> u, double g, Matrix& vectors, Index first) {
  if (g == 0) return;
  const Index top = vectors.rows() - std::ssize(u);
  Array<double> sums(vectors.cols() - first);
  for (Index k = 0; k < std::ssize(u); ++k) daxpy(u[k], vectors.row(top + k).subspan(first), sums);
  for (Index k = 0; k < std::ssize(u); ++k) {
    daxpy(u[k] / (u[0] * g), sums, vectors.row(top + k).subspan(first));
  }
}

/// U' from the left reflections, whose vectors are the rows of `columns` from the diagonal on.
Matrix accumulate_left(Matrix columns, std::span<const double> w) {
  for (Index i = columns.rows() - 1; i >= 0; --i) {
    const std::span<double> row = columns.row(i);
    reflect_rows(row.subspan(i), w[i], columns, i + 1);
    dclear(row.first(i));
    dscal(w[i] == 0 ? 0 : 1 / w[i], row.subspan(i));
    row[i] += 1;
  }
  return columns;
}

/// V' from the right reflections, whose vectors are the columns of `columns` below the diagonal.
Matrix accumulate_right(const Matrix& columns, std::span<const double> e) {
  Matrix right = Matrix::identity(columns.rows());
  for (Index i = columns.rows() - 1; i > 0; --i) {
    const Array<double> u = columns.column(i - 1);
    reflect_rows(std::span(u).subspan(i), e[i], right, i);
  }
  return right;
}

/// Householder's reduction of the matrix whose columns are the rows of `columns`.
Bidiagonal bidiagonalise(Matrix columns, SingularVectors vectors) {
  const Index n = columns.rows();
  Bidiagonal b{.w = Array<double>(n), .e = Array<double>(n)};
  for (Index i = 0; i < n; ++i) {
    const std::span<double> column = columns.row(i).subspan(i);
    b.w[i] = make_reflection(column);
    reflect_rows(column, b.w[i], columns, i + 1);
    if (i + 1 == n) break;

    Array<double> row = columns.column(i);
    const std::span<double> beyond_diagonal = std::span(row).subspan(i + 1);
    b.e[i + 1] = make_reflection(beyond_diagonal);
    columns.set_column(i, row);
    reflect_columns(beyond_diagonal, b.e[i + 1], columns, i + 1);
  }
  if (vectors == SingularVectors::both) {
    b.right = accumulate_right(columns, b.e);
    b.left = accumulate_left(std::move(columns), b.w);
  }
  return b;
}

/// The rotation that takes (a, b) to (r, 0) with r >= 0.
PlaneRotation positive_rotation(double a, double b) {
  const double r = std::hypot(a, b);
  return r == 0 ? PlaneRotation{} : PlaneRotation{.c = a / r, .s = b / r, .r = r};
}

void rotate(Matrix& vectors, Index i, Index j, const PlaneRotation& rotation) {
  if (!vectors.empty()) drot(vectors.row(i), vectors.row(j), rotation.c, rotation.s);
}

/// With w[first - 1] negligible, chases e[first] out of the block that ends at `last`.
void cancel_superdiagonal(Bidiagonal& b, Index first, Index last, double eps) {
  PlaneRotation rotation{.c = 0, .s = 1};
  for (Index i = first; i <= last; ++i) {
    const double bulge = rotation.s * b.e[i];
    b.e[i] *= rotation.c;
    if (std::abs(bulge) <= eps) return;
    rotation = positive_rotation(b.w[i], -bulge);
    b.w[i] = rotation.r;
    rotate(b.left, first - 1, i, rotation);
  }
}

/// The first row of the unreduced block that ends at `last`.
Index split_block(Bidiagonal& b, Index last, double eps) {
  for (Index first = last; first > 0; --first) {
    if (std::abs(b.e[first]) <= eps) return first;
    if (std::abs(b.w[first - 1]) <= eps) {
      cancel_superdiagonal(b, first, last, eps);
      return first;
    }
  }
  return 0;
}

/// (w[first]^2 - shift) / w[first], with Wilkinson's shift from the last two rows of the block.
double shifted_start(const Bidiagonal& b, Index first, Index last) {
  const double x = b.w[first];
  const double y = b.w[last - 1];
  const double z = b.w[last];
  const double g = b.e[last - 1];
  const double h = b.e[last];
  const double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
  return ((x - z) * (x + z) + h * (y / (f + fsign(std::hypot(f, 1.0), f)) - h)) / x;
}

/// One implicit QR step: rotations from the right and from the left chase a bulge down the block.
void qr_sweep(Bidiagonal& b, Index first, Index last) {
  double leading = shifted_start(b, first, last);
  double diagonal = b.w[first];
  PlaneRotation left{.c = 1, .s = 1};
  for (Index i = first + 1; i <= last; ++i) {
    const double above = left.c * b.e[i];
    const PlaneRotation right = positive_rotation(leading, left.s * b.e[i]);
    b.e[i - 1] = right.r;
    rotate(b.right, i - 1, i, right);

    const double upper = right.c * above - right.s * diagonal;
    const double lower = right.c * b.w[i];
    left = positive_rotation(right.c * diagonal + right.s * above, right.s * b.w[i]);
    b.w[i - 1] = left.r;
    rotate(b.left, i - 1, i, left);
    leading = left.c * upper + left.s * lower;
    diagonal = left.c * lower - left.s * upper;
  }
  b.e[first] = 0;
  b.e[last] = leading;
  b.w[last] = diagonal;
}

/// Drives the superdiagonal to 0 and makes the diagonal nonnegative. False when that takes too long.
bool diagonalise(Bidiagonal& b) {
  const Index n = std::ssize(b.w);
  double eps = 0;
  for (Index i = 0; i < n; ++i) eps = std::max(eps, 2 * EPSI * (std::abs(b.w[i]) + std::abs(b.e[i])));

  for (Index last = n - 1; last >= 0; --last) {
    for (int sweeps = 0;; ++sweeps) {
      const Index first = split_block(b, last, eps);
      if (first == last) break;
      if (sweeps == max_sweeps) return false;
      qr_sweep(b, first, last);
    }
    if (b.w[last] < 0 && !b.right.empty()) dscal(-1, b.right.row(last));
    b.w[last] = std::abs(b.w[last]);
  }
  return true;
}

}  // namespace

std::optional<SingularValueDecomposition> svdecomp(const Matrix& a, SingularVectors vectors) {
  if (a.rows() < a.cols() || !all_finite(a.values())) return std::nullopt;
  Matrix columns = a.transposed();
  const double scale = scale_to_unit_range(columns.values());
  Bidiagonal b = bidiagonalise(std::move(columns), vectors);
  if (!diagonalise(b)) return std::nullopt;

  dscal(scale, b.w);
  const Order order = decreasing_order(b.w);
  return SingularValueDecomposition{gather(b.w, order), as_columns(b.left, order),
                                    as_columns(b.right, order)};
}

std::optional<GeneralisedInverse> ginv(const Matrix& a) {
  const std::optional<SingularValueDecomposition> svd = svdecomp(a);
  if (!svd) return std::nullopt;

  const double noise = static_cast<double>(a.rows()) * EPSI * max_norm(svd->w);
  Matrix scaled = svd->u.transposed();
  Index rank = 0;
  for (Index k = 0; k < a.cols(); ++k) {
    const bool counts = svd->w[k] > noise;
    dscal(counts ? 1 / svd->w[k] : 0, scaled.row(k));
    rank += counts;
  }
  return GeneralisedInverse{matrix_product(svd->v, scaled), rank};
}

}  // namespace zub
