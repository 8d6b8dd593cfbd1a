#include "numeric/linalg/symmetric_eigen.h"

#include <cmath>

#include "numeric/linalg/products.h"
#include "numeric/linalg/spectrum.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

constexpr int max_iterations = 50;  ///< for one eigenvalue

/// A = Z T Z' with T symmetric and tridiagonal.
struct Tridiagonal {
  Array<double> d;  ///< the diagonal
  Array<double> e;  ///< e[i] couples i and i + 1; the last is 0
  Matrix vectors;   ///< Z'
};

/// A := P A P on the lower triangle of the leading rows, with P = I - u u' / h.
void reflect_both_sides(Matrix& a, std::span<const double> u, double h) {
  const Index n = std::ssize(u);
  Array<double> q(n);
  for (Index j = 0; j < n; ++j) {
    q[j] += ddot(a.row(j).first(j + 1), u);
    daxpy(u[j], a.row(j).first(j), q);
  }
  dscal(1 / h, q);
  daxpy(-ddot(u, q) / (2 * h), u, q);
  for (Index j = 0; j < n; ++j) {
    const std::span<double> row = a.row(j);
    const double u_j = u[j];
    const double q_j = q[j];
    for (Index k = 0; k <= j; ++k) row[k] -= u_j * q[k] + q_j * u[k];
  }
}

/// Reduces the lower triangle of `a` to tridiagonal form, from the last row up.
Tridiagonal tridf1(Matrix a) {
  const Index n = a.rows();
  Tridiagonal t{.d = Array<double>(n), .e = Array<double>(n), .vectors = Matrix::identity(n)};
  Array<double> h(n);  // half the squared length of each reflection's vector, 0 for none
  for (Index i = n - 1; i > 0; --i) {
    const std::span<double> u = a.row(i).first(i);
    const double subdiagonal = u.back();
    const double squares = ddot(u.first(i - 1), u);
    t.e[i - 1] = subdiagonal;
    if (squares <= negligible_squares) continue;

    const double length = std::sqrt(squares + subdiagonal * subdiagonal);
    t.e[i - 1] = -fsign(length, subdiagonal);
    u.back() -= t.e[i - 1];
    h[i] = length * std::abs(u.back());
    reflect_both_sides(a, u, h[i]);
  }

  for (Index i = 0; i < n; ++i) {
    t.d[i] = a(i, i);
    if (h[i] == 0) continue;
    const std::span<const double> u = a.row(i).first(i);
    for (Index j = 0; j < i; ++j) daxpy(-ddot(u, t.vectors.row(j)) / h[i], u, t.vectors.row(j));
  }
  return t;
}

/// Subtracts from the diagonal, from `first` on, the eigenvalue of the leading 2 x 2 block that is nearer to
/// d[first], and returns it.
double shift_origin(Tridiagonal& t, Index first) {
  const double p = (t.d[first + 1] - t.d[first]) / (2 * t.e[first]);
  const double remainder = t.e[first] / (p + fsign(std::hypot(p, 1.0), p));
  const double shift = t.d[first] - remainder;
  t.d[first] = remainder;
  for (Index i = first + 1; i < std::ssize(t.d); ++i) t.d[i] -= shift;
  return shift;
}

/// One QL transformation of the block from `first` to `last`.
void ql_step(Tridiagonal& t, Index first, Index last) {
  double p = t.d[last];
  double c = 1;
  double s = 0;
  for (Index i = last - 1; i >= first; --i) {
    const double g = c * t.e[i];
    const double h = c * p;
    const PlaneRotation rotation = drotg(t.e[i], p);  // p is the element that stays: c and s change places
    t.e[i + 1] = s * rotation.r;
    c = rotation.s;
    s = rotation.c;
    p = c * t.d[i] - s * g;
    t.d[i + 1] = h + s * (c * g + s * t.d[i]);
    drot(t.vectors.row(i + 1), t.vectors.row(i), c, s);
  }
  t.e[first] = s * p;
  t.d[first] = c * p;
}

/// Diagonalises `t` by the QL algorithm with shifts. False when an eigenvalue takes too long.
bool evectf(Tridiagonal& t) {
  const Index n = std::ssize(t.d);
  double negligible = 0;
  double origin = 0;
  for (Index first = 0; first < n; ++first) {
    negligible = std::max(negligible, EPSI * (std::abs(t.d[first]) + std::abs(t.e[first])));
    Index last = first;
    while (last + 1 < n && std::abs(t.e[last]) > negligible) ++last;

    for (int iteration = 0; last > first && std::abs(t.e[first]) > negligible; ++iteration) {
      if (iteration == max_iterations) return false;
      origin += shift_origin(t, first);
      ql_step(t, first, last);
    }
    t.d[first] += origin;
  }
  return true;
}

}  // namespace

std::optional<SymmetricEigensystem> evecf(Matrix a) {
  mirror_lower_triangle(a);
  if (!all_finite(a.values())) return std::nullopt;
  const double scale = scale_to_unit_range(a.values());
  Tridiagonal t = tridf1(std::move(a));
  if (!evectf(t)) return std::nullopt;

  dscal(scale, t.d);
  const Order order = decreasing_order(t.d);
  return SymmetricEigensystem{gather(t.d, order), as_columns(t.vectors, order)};
}

}  // namespace zub
