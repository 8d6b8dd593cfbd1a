#include "numeric/linalg/hessenberg.h"

#include <array>
#include <cmath>

#include "base/constants.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

/// Applies to both sides of H, and to Z, the reflection of the coordinates from `top` on that takes `u` to a
/// multiple of the first unit vector. Returns that multiple. Columns of H before `top` are left to the
/// caller, and its rows after `last_row` are 0 in these coordinates.
double reflect(HessenbergForm& form, std::span<double> u, Index top, Index last_row) {
  const double unit = scale_to_unit_range(u);
  const double image = -fsign(twonrm(u), u[0]);
  if (image == 0) return 0;
  u[0] -= image;
  const double beta = 1 / (u[0] * image);

  Array<double> sums(form.h.cols() - top);
  for (Index k = 0; k < std::ssize(u); ++k) daxpy(u[k], form.h.row(top + k).subspan(top), sums);
  for (Index k = 0; k < std::ssize(u); ++k) daxpy(beta * u[k], sums, form.h.row(top + k).subspan(top));

  const auto reflect_row = [&](std::span<double> row) { daxpy(beta * ddot(u, row), u, row); };
  for (Index i = 0; i <= last_row; ++i) reflect_row(form.h.row(i).subspan(top));
  for (Index i = 0; i < form.z.rows(); ++i) reflect_row(form.z.row(i).subspan(top));
  return image * unit;
}

/// Gathers the elements of column `j` from the subdiagonal down to `bottom` into the subdiagonal.
void clear_below_subdiagonal(HessenbergForm& form, Index j, Index bottom, Index last_row) {
  Array<double> u;
  for (Index i = j + 1; i <= bottom; ++i) u.push_back(std::exchange(form.h(i, j), 0));
  form.h(j + 1, j) = reflect(form, u, j + 1, last_row);
}

/// The two shifts are the roots of (x - s)(y - s) = w.
struct Shifts {
  double x;
  double y;
  double w;
};

Shifts choose_shifts(const Matrix& h, Index last, int steps) {
  constexpr int exceptional_period = 10;
  if (steps == 0 || steps % exceptional_period != 0) {
    return {h(last, last), h(last - 1, last - 1), h(last, last - 1) * h(last - 1, last)};
  }
  const double s = std::abs(h(last, last - 1)) + std::abs(h(last - 1, last - 2));
  const double centre = h(last, last) + 0.75 * s;
  return {centre, centre, -0.4375 * s * s};
}

/// The direction of the first column of the product of the two shifted matrices, for a block starting at `m`.
std::array<double, 3> first_column(const Matrix& h, Index m, const Shifts& shifts) {
  const double r = shifts.x - h(m, m);
  const double s = shifts.y - h(m, m);
  return {(r * s - shifts.w) / h(m + 1, m) + h(m, m + 1), h(m + 1, m + 1) - h(m, m) - r - s, h(m + 2, m + 1)};
}

/// Whether two small subdiagonal elements in a row let the step begin at row `m`.
bool may_start_at(const Matrix& h, Index m, const Shifts& shifts) {
  const auto [p, q, r] = first_column(h, m, shifts);
  const double diagonal = std::abs(h(m - 1, m - 1)) + std::abs(h(m, m)) + std::abs(h(m + 1, m + 1));
  return std::abs(h(m, m - 1)) * (std::abs(q) + std::abs(r)) <= EPSI * std::abs(p) * diagonal;
}

}  // namespace

HessenbergForm orthes(Matrix a, Index low, Index igh) {
  const Index n = a.rows();
  HessenbergForm form{std::move(a), Matrix::identity(n)};
  for (Index j = low; j + 1 < igh; ++j) clear_below_subdiagonal(form, j, igh, igh);
  return form;
}

void francis_step(HessenbergForm& form, Index first, Index last, int steps) {
  const Shifts shifts = choose_shifts(form.h, last, steps);
  Index start = last - 2;
  while (start > first && !may_start_at(form.h, start, shifts)) --start;

  std::array<double, 3> u = first_column(form.h, start, shifts);
  const double leading = u[0];
  const double image = reflect(form, u, start, std::min(start + 3, last));
  if (start > first) form.h(start, start - 1) *= leading / image;

  for (Index j = start; j + 1 < last; ++j) {  // chase the bulge down
    clear_below_subdiagonal(form, j, std::min(j + 3, last), std::min(j + 4, last));
  }
}

std::pair<Complex, Complex> block_eigenvalues(const Matrix& h, Index first) {
  const double corner = h(first + 1, first + 1);
  const double coupling = h(first + 1, first) * h(first, first + 1);
  const double half_gap = (h(first, first) - corner) / 2;
  const double discriminant = half_gap * half_gap + coupling;
  const double root = std::sqrt(std::abs(discriminant));
  if (discriminant < 0) return {{corner + half_gap, root}, {corner + half_gap, -root}};
  const double offset = half_gap + fsign(root, half_gap);
  return {corner + offset, offset == 0 ? corner : corner - coupling / offset};
}

}  // namespace zub
