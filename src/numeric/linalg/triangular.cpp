#include "numeric/linalg/triangular.h"

#include <cmath>

#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

/// The upper triangle of order `n`, or the lower one made upper by reversing its rows and columns.
Matrix as_upper_triangle(const Matrix& t, Triangle triangle, Index n) {
  Matrix upper(n, n);
  for (Index i = 0; i < n; ++i) {
    for (Index j = i; j < n; ++j) {
      upper(i, j) = triangle == Triangle::upper ? t(i, j) : t(n - 1 - i, n - 1 - j);
    }
  }
  return upper;
}

/// A multiple of the solution of U'y = e, where each element of e is +1 or -1, whichever makes y grow more.
Array<double> grow_solution(const Matrix& u) {
  const Index n = u.rows();
  Array<double> y(n);
  double e = 1;
  for (Index k = 0; k < n; ++k) {
    if (y[k] != 0) e = fsign(e, -y[k]);
    if (std::abs(e - y[k]) > std::abs(u(k, k))) {  // shrink, so that the division cannot overflow
      const double shrink = std::abs(u(k, k) / (e - y[k]));
      dscal(shrink, y);
      e *= shrink;
    }
    const auto element_for = [&](double rhs) { return u(k, k) == 0 ? 1 : (rhs - y[k]) / u(k, k); };
    const auto growth_for = [&](double rhs) {
      const double element = element_for(rhs);
      double growth = std::abs(rhs - y[k]);
      for (Index j = k + 1; j < n; ++j) growth += std::abs(y[j] + element * u(k, j));
      return growth;
    };
    y[k] = element_for(k + 1 < n && growth_for(-e) > growth_for(e) ? -e : e);
    daxpy(y[k], u.row(k).subspan(k + 1), std::span(y).subspan(k + 1));
  }
  return y;
}

/// Replaces y in `z` by the solution of U z = s y, and returns the factor s that prevented an overflow.
double solve_scaled(const Matrix& u, std::span<double> z) {
  double scale = 1;
  for (Index k = u.rows() - 1; k >= 0; --k) {
    if (std::abs(z[k]) > std::abs(u(k, k))) {
      const double shrink = std::abs(u(k, k) / z[k]);
      dscal(shrink, z);
      scale *= shrink;
    }
    z[k] = u(k, k) == 0 ? 1 : z[k] / u(k, k);
    for (Index i = 0; i < k; ++i) z[i] -= z[k] * u(i, k);
  }
  return scale;
}

}  // namespace

Index dtrsl(const Matrix& t, Triangle triangle, std::span<double> b, Transpose transpose) {
  const Index n = std::ssize(b);
  for (Index i = 0; i < n; ++i) {
    if (t(i, i) == 0) return i + 1;
  }

  const bool lower = triangle == Triangle::lower;
  const bool forward = lower == (transpose == Transpose::no);
  for (Index step = 0; step < n; ++step) {
    const Index i = forward ? step : n - 1 - step;
    const Index first = lower ? 0 : i + 1;
    const Index count = lower ? i : n - first;
    const std::span<const double> off_diagonal = t.row(i).subspan(first, count);
    if (transpose == Transpose::no) {
      b[i] = (b[i] - ddot(off_diagonal, b.subspan(first))) / t(i, i);
    } else {
      b[i] /= t(i, i);
      daxpy(-b[i], off_diagonal, b.subspan(first));
    }
  }
  return 0;
}

ConditionEstimate dtrco(const Matrix& t, Triangle triangle, Index n) {
  const Matrix u = as_upper_triangle(t, triangle, n);
  double norm = 0;
  for (Index j = 0; j < n; ++j) norm = std::max(norm, dasum(u.column(j)));

  Array<double> z = grow_solution(u);
  dscal(1 / dasum(z), z);
  const double scale = solve_scaled(u, z);
  const double length = dasum(z);
  dscal(1 / length, z);
  if (triangle == Triangle::lower) std::reverse(z.begin(), z.end());
  return {.rcond = norm == 0 ? 0 : scale / length / norm, .z = std::move(z)};
}

}  // namespace zub
