// `eigen2`: rotations and shears drive the matrix toward a normal one with diagonal blocks of order 1 and 2.

#include <cmath>
#include <optional>
#include <tuple>

#include "base/constants.h"
#include "numeric/linalg/general_eigen.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

constexpr double ep = EPSI / 2;          ///< a smaller rotation or shear is left out
const double eps = 1.1 * std::sqrt(ep);  ///< a smaller element counts as 0

/// Whether every pair of opposite elements vanishes, or is skew-symmetric between equal diagonal elements.
bool has_converged(const Matrix& a) {
  for (Index i = 0; i < a.rows(); ++i) {
    for (Index j = i + 1; j < a.rows(); ++j) {
      if (!(std::abs(a(i, j) + a(j, i)) <= eps)) return false;
      if (!(std::abs(a(i, j) - a(j, i)) <= eps || std::abs(a(i, i) - a(j, j)) <= eps)) return false;
    }
  }
  return true;
}

/// A transformation [c1 s1; s2 c2] of two coordinates, with determinant 1.
struct PairTransformation {
  double c1;
  double s1;
  double s2;
  double c2;

  void apply(double& x, double& y) const { std::tie(x, y) = std::pair(c1 * x + s1 * y, s2 * x + c2 * y); }

  void apply_inverse_from_right(double& x, double& y) const {
    std::tie(x, y) = std::pair(c2 * x - s2 * y, c1 * y - s1 * x);
  }
};

/// The rotation that diagonalises the symmetric part of the block in the coordinates `k` and `m`.
PlaneRotation jacobi_rotation(const Matrix& a, Index k, Index m) {
  const double coupling = a(k, m) + a(m, k);
  if (std::abs(coupling) <= ep) return {};
  const double cot_double = (a(k, k) - a(m, m)) / coupling;
  const double tangent = 1 / (cot_double + fsign(std::hypot(1.0, cot_double), cot_double));
  const double cosine = 1 / std::hypot(1.0, tangent);
  return {.c = cosine, .s = cosine * tangent};
}

/// The hyperbolic tangent of the shear that, after `rotation`, about minimises the norm of the matrix.
double shear_tangent(const Matrix& a, Index k, Index m, const PlaneRotation& rotation) {
  double cross = 0;  // these sums run over the rest of the two rows and columns
  double squares = 0;
  double imbalance = 0;
  for (Index i = 0; i < a.rows(); ++i) {
    if (i == k || i == m) continue;
    const double forward = a(i, m) * a(i, m) + a(k, i) * a(k, i);
    const double backward = a(i, k) * a(i, k) + a(m, i) * a(m, i);
    cross += a(k, i) * a(m, i) - a(i, k) * a(i, m);
    squares += forward + backward;
    imbalance += forward - backward;
  }
  const double cos_double = rotation.c * rotation.c - rotation.s * rotation.s;
  const double sin_double = 2 * rotation.s * rotation.c;
  const double gap = (a(k, k) - a(m, m)) * cos_double + (a(k, m) + a(m, k)) * sin_double;
  const double skew = a(k, m) - a(m, k);
  const double tangent = (skew * gap - cross * cos_double + imbalance * sin_double / 2) /
                         (squares + 2 * (skew * skew + gap * gap));
  return std::abs(tangent) > ep ? tangent : 0;
}

PairTransformation pair_transformation(const Matrix& a, Index k, Index m) {
  const PlaneRotation rotation = jacobi_rotation(a, k, m);
  const double tangent = shear_tangent(a, k, m, rotation);
  const double ch = 1 / std::sqrt(1 - tangent * tangent);
  const double sh = ch * tangent;
  return {.c1 = ch * rotation.c - sh * rotation.s,
          .s1 = sh * rotation.c + ch * rotation.s,
          .s2 = sh * rotation.c - ch * rotation.s,
          .c2 = ch * rotation.c + sh * rotation.s};
}

/// Transforms `a` in every pair of coordinates, and gathers the transformations in `t`. False when all of
/// them were too small to apply.
bool sweep(Matrix& a, Matrix& t) {
  bool changed = false;
  for (Index k = 0; k < a.rows(); ++k) {
    for (Index m = k + 1; m < a.rows(); ++m) {
      const PairTransformation p = pair_transformation(a, k, m);
      if (!(std::abs(p.s1) > ep || std::abs(p.s2) > ep)) continue;
      changed = true;
      for (Index j = 0; j < a.rows(); ++j) p.apply(a(k, j), a(m, j));
      for (Index i = 0; i < a.rows(); ++i) {
        p.apply_inverse_from_right(a(i, k), a(i, m));
        p.apply_inverse_from_right(t(i, k), t(i, m));
      }
    }
  }
  return changed;
}

/// For each index of the converged matrix the one with which it forms a complex pair, or itself. Nothing when
/// an index is coupled to several others.
std::optional<Array<Index>> find_partners(const Matrix& a) {
  Array<Index> partner(a.rows());
  for (Index i = 0; i < a.rows(); ++i) partner[i] = i;
  for (Index i = 0; i < a.rows(); ++i) {
    for (Index j = i + 1; j < a.rows(); ++j) {
      if (std::abs(a(i, j)) <= eps) continue;
      if (partner[i] != i || partner[j] != j) return std::nullopt;
      std::swap(partner[i], partner[j]);
    }
  }
  return partner;
}

/// Reads the eigenvalues off the converged `a`, and the vectors off `t`.
EigenCode collect(const Matrix& a, const Matrix& t, Eigensystem& system) {
  const std::optional<Array<Index>> partner = find_partners(a);
  if (!partner) return EigenCode::stalled;
  Index position = 0;
  for (Index i = 0; i < a.rows(); ++i) {
    const Index j = (*partner)[i];
    if (j < i) continue;
    system.values[position] = {a(i, i), j == i ? 0 : a(i, j)};
    if (j != i) system.values[position + 1] = std::conj(system.values[position]);

    Array<Complex> vector(a.rows());
    for (Index r = 0; r < a.rows(); ++r) vector[r] = {t(r, i), j == i ? 0 : t(r, j)};
    if (!system.set_vector(position, std::move(vector))) return EigenCode::incomplete;
    position += j == i ? 1 : 2;
  }
  return EigenCode::solved;
}

}  // namespace

EigenResult eigen2(Matrix a, int maxit) {
  EigenResult result{.system = Eigensystem(a.rows()), .code = EigenCode::pass_limit};
  if (!all_finite(a.values())) return {.system = Eigensystem(a.rows()), .code = EigenCode::stalled};
  Matrix t = Matrix::identity(a.rows());
  while (result.code == EigenCode::pass_limit && result.passes < maxit) {
    ++result.passes;
    if (has_converged(a)) {
      result.code = collect(a, t, result.system);
    } else if (!sweep(a, t) && result.passes < maxit) {
      result.code = EigenCode::stalled;
    }
  }
  return result;
}

}  // namespace zub
