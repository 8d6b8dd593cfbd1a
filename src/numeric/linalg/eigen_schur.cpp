// `eigen`: eigenvectors from the real Schur form.

#include <cmath>
#include <tuple>

#include "base/constants.h"
#include "base/sorting.h"
#include "numeric/linalg/general_eigen.h"
#include "numeric/linalg/hessenberg.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

constexpr int max_steps = 50;  ///< for one eigenvalue
constexpr double radix = 10;   ///< balancing scales by its powers

/// How a matrix was permuted and scaled. Outside `low` to `igh` it has become triangular.
struct Balancing {
  Order origin;         ///< the former position of each row and column
  Array<double> scale;  ///< the factor of each column, and the divisor of its row
  Index low = 0;
  Index igh = 0;
};

struct OffDiagonalSums {
  double row = 0;
  double column = 0;
};

OffDiagonalSums off_diagonal_sums(const Matrix& a, Index i, const Balancing& b) {
  OffDiagonalSums sums;
  for (Index j = b.low; j <= b.igh; ++j) {
    if (j == i) continue;
    sums.row += std::abs(a(i, j));
    sums.column += std::abs(a(j, i));
  }
  return sums;
}

void exchange(Matrix& a, Balancing& b, Index i, Index j) {
  dswap(a.row(i), a.row(j));
  for (Index k = 0; k < a.rows(); ++k) std::swap(a(k, i), a(k, j));
  std::swap(b.origin[i], b.origin[j]);
}

/// Moves rows that show an eigenvalue to the bottom, and such columns to the left.
void isolate_eigenvalues(Matrix& a, Balancing& b) {
  for (Index i = b.igh; i >= b.low;) {
    const bool isolated = off_diagonal_sums(a, i, b).row == 0;
    if (isolated) exchange(a, b, i, b.igh--);
    i = isolated ? b.igh : i - 1;
  }
  for (Index j = b.low; j <= b.igh;) {
    const bool isolated = off_diagonal_sums(a, j, b).column == 0;
    if (isolated) exchange(a, b, j, b.low++);
    j = isolated ? b.low : j + 1;
  }
}

/// The power of the radix that makes the two sums most alike, or 1 when that gains less than 5 percent.
double balancing_factor(const OffDiagonalSums& sums) {
  if (!std::isnormal(sums.row) || !std::isnormal(sums.column)) return 1;
  double factor = 1;
  while (sums.column * factor < sums.row / factor / radix) factor *= radix;
  while (sums.column * factor >= sums.row / factor * radix) factor /= radix;
  return sums.column * factor + sums.row / factor < 0.95 * (sums.column + sums.row) ? factor : 1;
}

/// Reduces the norm of `a` by a similarity transformation (Parlett and Reinsch, 1969).
Balancing balance(Matrix& a) {
  const Index n = a.rows();
  Balancing b{.origin = identity_order(n), .scale = Array<double>(n, 1), .low = 0, .igh = n - 1};
  isolate_eigenvalues(a, b);
  for (bool changed = true; changed;) {
    changed = false;
    for (Index i = b.low; i <= b.igh; ++i) {
      const double factor = balancing_factor(off_diagonal_sums(a, i, b));
      if (factor == 1) continue;
      changed = true;
      b.scale[i] *= factor;
      for (Index j = 0; j < n; ++j) {
        if (j == i) continue;
        a(i, j) /= factor;
        a(j, i) *= factor;
      }
    }
  }
  return b;
}

/// Takes an eigenvector of the balanced matrix to one of the matrix before.
Array<Complex> balbak(const Balancing& b, std::span<const Complex> balanced) {
  Array<Complex> vector(balanced.size());
  for (Index i = 0; i < std::ssize(vector); ++i) vector[b.origin[i]] = balanced[i] * b.scale[i];
  return vector;
}

/// Rotates the 2 x 2 block at `i` to triangular form, with the real `eigenvalue` first.
void split_real_pair(HessenbergForm& form, Index i, double eigenvalue) {
  const double along = eigenvalue - form.h(i + 1, i + 1);
  const double length = std::hypot(along, form.h(i + 1, i));
  const double c = along / length;
  const double s = form.h(i + 1, i) / length;
  drot(form.h.row(i).subspan(i), form.h.row(i + 1).subspan(i), c, s);
  for (Matrix* matrix : {&form.h, &form.z}) {
    for (Index k = 0; k < matrix->rows(); ++k) {
      drot(matrix->row(k).subspan(i, 1), matrix->row(k).subspan(i + 1, 1), c, s);
    }
  }
  form.h(i + 1, i) = 0;
}

/// Iterates H to triangular form, but for a 2 x 2 block for each complex pair. False when that takes too
/// long.
bool hqr2(HessenbergForm& form, std::span<Complex> values) {
  Matrix& h = form.h;
  const double least_size = EPSI * max_norm(h.values());
  const auto negligible = [&](Index i) {
    return EPSI * std::max(std::abs(h(i - 1, i - 1)) + std::abs(h(i, i)), least_size);
  };
  int steps = 0;
  for (Index last = h.rows() - 1; last >= 0;) {
    const Index first = split_off_block(h, last, negligible);
    if (first + 1 < last) {
      if (steps == max_steps) return false;
      francis_step(form, first, last, steps++);
      continue;
    }
    if (first == last) {
      values[last] = h(last, last);
    } else {
      std::tie(values[first], values[last]) = block_eigenvalues(h, first);
      if (values[first].imag() == 0) split_real_pair(form, first, values[first].real());
    }
    last = first - 1;
    steps = 0;
  }
  return true;
}

/// The equation first x + second y + rest = 0.
struct PairEquation {
  Complex first;
  Complex second;
  Complex rest;
};

/// Solves two such equations by elimination with pivoting. `tiny` stands in for a divisor that vanishes.
std::pair<Complex, Complex> solve_pair(PairEquation upper, PairEquation lower, double tiny) {
  if (std::abs(lower.first) > std::abs(upper.first)) std::swap(upper, lower);
  const Complex multiplier = lower.first / upper.first;
  const Complex divisor = lower.second - multiplier * upper.second;
  const Complex y = (multiplier * upper.rest - lower.rest) / (divisor == 0.0 ? tiny : divisor);
  return {-(upper.rest + upper.second * y) / upper.first, y};
}

/// The leading elements of the eigenvector of the Schur form `t` for the `value` at position `k`; the others
/// are 0. `tiny` stands in for a divisor that vanishes.
Array<Complex> back_substitute(const Matrix& t, Index k, Complex value, double tiny) {
  Array<Complex> x(k + 1);
  x[k] = 1;
  if (value.imag() != 0) x.push_back((value - t(k, k)) / t(k, k + 1));

  const auto known_part = [&](Index row, Index from) {
    Complex sum = 0;
    for (Index j = from; j < std::ssize(x); ++j) sum += t(row, j) * x[j];
    return sum;
  };
  for (Index i = k - 1; i >= 0; --i) {
    const Complex diagonal = t(i, i) - value;
    const Complex rest = known_part(i, i + 1);
    if (i == 0 || t(i, i - 1) == 0) {
      x[i] = -rest / (diagonal == 0.0 ? tiny : diagonal);
    } else {  // the block of a complex pair
      const PairEquation upper{t(i - 1, i - 1) - value, t(i - 1, i), known_part(i - 1, i + 1)};
      std::tie(x[i - 1], x[i]) = solve_pair(upper, {t(i, i - 1), diagonal, rest}, tiny);
      --i;
    }
    if (const double size = std::abs(x[i]); size > 1 / EPSI) {  // repeated eigenvalues would soon overflow
      for (Complex& element : x) element /= size;
    }
  }
  return x;
}

}  // namespace

EigenResult eigen(Matrix a) {
  const Index n = a.rows();
  EigenResult result{.system = Eigensystem(n), .code = EigenCode::incomplete};
  if (!all_finite(a.values())) return result;

  const Balancing balancing = balance(a);
  const double unit = scale_to_unit_range(a.values());
  HessenbergForm form = orthes(std::move(a), balancing.low, balancing.igh);
  if (!hqr2(form, result.system.values)) return result;

  const double tiny = EPSI * std::max(dasum(form.h.values()), 1.0);
  for (Index k = 0; k < n; ++k) {
    const Complex value = result.system.values[k];
    if (value.imag() < 0) continue;
    const Array<Complex> vector = complex_product(form.z, back_substitute(form.h, k, value, tiny));
    if (!result.system.set_vector(k, balbak(balancing, vector))) return result;
  }
  result.system.scale_values(unit);
  result.code = EigenCode::solved;
  return result;
}

}  // namespace zub
