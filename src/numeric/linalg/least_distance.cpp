#include "numeric/linalg/least_distance.h"

#include <cmath>

#include "numeric/linalg/nonnegative.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

/// A slack or a multiplier below this share of the problem's size is a rounding error.
constexpr double rounding = 1e-11;

/// Divides `x` by `length` and returns the reciprocal; does nothing and returns 0 when the length is 0.
double divide_by(double length, std::span<double> x) {
  const double factor = length == 0 ? 0 : 1 / length;
  if (length != 0) dscal(factor, x);
  return factor;
}

/// The shortest w with G w + H z >= y for some z. The rows of `dual` are the `n2` columns of H, those of G,
/// and y, each followed by a zero.
LeastDistance shortest_vector(Matrix dual, Index n2) {
  const Index last = dual.rows() - 1;
  const std::span<double> y = dual.row(last).first(dual.cols() - 1);
  LeastDistance result{.x = Array<double>(last - n2)};
  double unit = *std::max_element(y.begin(), y.end());
  if (unit <= 0) return result;
  divide_by(unit, y);
  dual.row(last).back() = 1;

  // The dual's residual norm is 1 / sqrt(1 + |w|^2). A long w comes out with few digits, so the problem is
  // then solved once more, in units that give w a length near 1.
  constexpr double long_vector_residual = 0.1;
  NonnegativeSolution u = wnnls(dual, n2, 0);
  if (u.code == LseiCode::solved && 1 + 0.1 * u.rnorm * u.rnorm == 1) {
    return {.code = LseiCode::incompatible_inequalities};
  }
  if (u.code == LseiCode::solved && u.rnorm < long_vector_residual) {
    dscal(u.rnorm, y);
    unit /= u.rnorm;
    u = wnnls(dual, n2, 0);
  }
  if (u.code != LseiCode::solved) return {.code = u.code};

  for (Index j = n2; j < last; ++j) result.x[j - n2] = unit * ddot(u.x, dual.row(j)) / (u.rnorm * u.rnorm);
  for (Index i = 0; i < std::ssize(u.x); ++i) {
    if (u.x[i] > rounding) result.binding.push_back(i);
  }
  return result;
}

/// The rows of `columns` in the given half-open `ranges`, each followed by a zero.
Matrix dual_system(const Matrix& columns, std::initializer_list<std::pair<Index, Index>> ranges) {
  Array<double> values;
  for (const auto& [first, last] : ranges) {
    for (Index j = first; j < last; ++j) {
      values.insert(values.end(), columns.row(j).begin(), columns.row(j).end());
      values.push_back(0);
    }
  }
  const Index width = columns.cols() + 1;
  const Index rows = std::ssize(values) / width;
  return Matrix(rows, width, std::move(values));
}

}  // namespace

LeastDistance lpdp(Matrix rows, Index n1) {
  const Index n = rows.cols() - 1;
  LeastDistance result{.x = Array<double>(n)};
  if (rows.rows() == 0) return result;

  for (Index i = 0; i < rows.rows(); ++i) divide_by(dnrm2(rows.row(i).first(n)), rows.row(i));
  Matrix columns = rows.transposed();
  Array<double> z_scales;
  for (Index j = n1; j < n; ++j) z_scales.push_back(divide_by(dnrm2(columns.row(j)), columns.row(j)));

  if (n1 > 0) {
    LeastDistance w = shortest_vector(dual_system(columns, {{n1, n}, {0, n1}, {n, n + 1}}), n - n1);
    if (w.code != LseiCode::solved) return w;
    dcopy(w.x, result.x);
    result.wnorm = dnrm2(w.x);
    result.binding = w.binding;
    const double size = result.wnorm + *std::max_element(columns.row(n).begin(), columns.row(n).end());
    for (Index i = 0; i < rows.rows(); ++i) {
      const double rest = rows(i, n) - ddot(w.x, rows.row(i));
      columns(n, i) = std::abs(rest) <= rounding * size ? 0 : rest;
    }
  }
  if (n1 < n) {
    LeastDistance z = shortest_vector(dual_system(columns, {{n1, n + 1}}), 0);
    if (z.code != LseiCode::solved) return z;
    for (Index j = n1; j < n; ++j) result.x[j] = z.x[j - n1] * z_scales[j - n1];
  }
  return result;
}

}  // namespace zub
