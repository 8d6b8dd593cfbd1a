// `eigen1`: eigenvectors by inverse iteration on the Hessenberg form.

#include <cmath>
#include <tuple>

#include "base/constants.h"
#include "numeric/linalg/general_eigen.h"
#include "numeric/linalg/hessenberg.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

constexpr int max_scaling_sweeps = 30;
constexpr Index steps_per_eigenvalue = 10;  ///< on average
constexpr int max_solves = 7;               ///< for one eigenvector

/// Factors f for which the rows and columns of a(i, j) f[i] / f[j] have about equal sums. All are 1 when
/// no such factors are found.
Array<double> scale(const Matrix& a) {
  const Index n = a.rows();
  Array<double> factors(n, 1);
  Index balanced = 0;  // counted over all sweeps: a rough balance will do
  for (int sweep = 0; sweep < max_scaling_sweeps && balanced < n; ++sweep) {
    for (Index i = 0; i < n; ++i) {
      double row = 0;
      double column = 0;
      for (Index j = 0; j < n; ++j) {
        if (j == i) continue;
        row += std::abs(a(i, j)) * (factors[i] / factors[j]);
        column += std::abs(a(j, i)) * (factors[j] / factors[i]);
      }
      const double ratio = column / row;
      if (std::isnormal(ratio) && (ratio < 0.75 || ratio > 1.33)) {
        factors[i] *= std::sqrt(ratio);
      } else {
        ++balanced;
      }
    }
  }
  return balanced < n ? Array<double>(n, 1) : factors;
}

/// Finds the eigenvalues of the Hessenberg matrix `h` from the last one up, and returns how many are missing.
Index hesqr(const Matrix& h, double eps, std::span<Complex> values) {
  HessenbergForm form{.h = h};
  Index steps_left = steps_per_eigenvalue * h.rows();
  int steps = 0;
  for (Index last = h.rows() - 1; last >= 0;) {
    const Index first = split_off_block(form.h, last, [&](Index) { return eps; });
    if (first + 1 < last) {
      if (steps_left-- == 0) return last + 1;
      francis_step(form, first, last, steps++);
      continue;
    }
    if (first == last) {
      values[last] = form.h(last, last);
    } else {
      std::tie(values[first], values[last]) = block_eigenvalues(form.h, first);
      if (values[first].real() > values[last].real()) std::swap(values[first], values[last]);
    }
    last = first - 1;
    steps = 0;
  }
  return 0;
}

/// Gaussian elimination of the leading rows and columns of H - shift I, with interchanges of adjacent rows.
class ShiftedHessenberg {
 public:
  /// `eps` takes the place of a zero pivot.
  ShiftedHessenberg(const Matrix& h, Index order, Complex shift, double eps)
      : u_(order, order), steps_(order - 1) {
    for (Index i = 0; i < order; ++i) {
      std::copy_n(h.row(i).begin(), order, u_.row(i).begin());
      u_(i, i) -= shift;
    }
    for (Index i = 0; i + 1 < order; ++i) {
      Step& step = steps_[i];
      step.interchanged = std::abs(u_(i + 1, i)) > std::abs(u_(i, i));
      if (step.interchanged) std::swap_ranges(u_.row(i).begin(), u_.row(i).end(), u_.row(i + 1).begin());
      if (u_(i, i) == 0.0) u_(i, i) = eps;
      step.multiplier = u_(i + 1, i) / u_(i, i);
      for (Index j = i + 1; j < order; ++j) u_(i + 1, j) -= step.multiplier * u_(i, j);
    }
    if (u_(order - 1, order - 1) == 0.0) u_(order - 1, order - 1) = eps;
  }

  Index order() const { return u_.rows(); }

  /// Repeats the elimination on a right-hand side.
  void eliminate(std::span<Complex> x) const {
    for (Index i = 0; i + 1 < order(); ++i) {
      if (steps_[i].interchanged) std::swap(x[i], x[i + 1]);
      x[i + 1] -= steps_[i].multiplier * x[i];
    }
  }

  /// Solves with the triangular factor, scales the solution to a largest modulus of 1, and returns its
  /// growth.
  double back_substitute(std::span<Complex> x) const {
    double growth = 1;
    const auto shrink = [&](double size) {
      for (Complex& element : x) element /= size;
      growth *= size;
    };
    for (Index i = order() - 1; i >= 0; --i) {
      for (Index j = i + 1; j < order(); ++j) x[i] -= u_(i, j) * x[j];
      x[i] /= u_(i, i);
      if (std::abs(x[i]) > 1 / EPSI) shrink(std::abs(x[i]));  // repeated eigenvalues would soon overflow
    }
    shrink(largest_modulus(x));
    return growth;
  }

 private:
  struct Step {
    bool interchanged = false;
    Complex multiplier;
  };

  Grid<Complex> u_;
  Array<Step> steps_;
};

struct Iterate {
  Array<Complex> x;
  bool accepted = false;
};

/// Inverse iteration, for real and complex vectors alike. It ends one solve after the growth has reached
/// `enough_growth`, or as soon as the residual no longer falls.
Iterate inverse_iteration(const ShiftedHessenberg& shifted, double enough_growth) {
  Array<Complex> x(shifted.order(), 1);
  double growth = shifted.back_substitute(x);
  double residual = 1 / growth;
  for (int solves = 1; solves < max_solves; ++solves) {
    Array<Complex> next = x;
    shifted.eliminate(next);
    const double rhs_size = largest_modulus(next);
    const double next_growth = shifted.back_substitute(next);
    if (!(rhs_size / next_growth < residual)) return {std::move(x), true};
    if (growth >= enough_growth) return {std::move(next), true};
    x = std::move(next);
    growth = next_growth;
    residual = rhs_size / growth;
  }
  return {std::move(x), false};
}

/// The eigenvector of the Hessenberg matrix for values[k], down to the end of the block that holds k.
Iterate hessenberg_vector(const Matrix& h, std::span<const Complex> values, Index k, double eps) {
  const Index n = h.rows();
  Index end = k + 1;
  while (end < n && std::abs(h(end, end - 1)) > eps) ++end;

  // Equal eigenvalues get slightly different shifts, and so a chance of different vectors.
  const auto repeats = std::count(values.begin() + k + 1, values.begin() + end, values[k]);
  const Complex shift = values[k] + 3 * EPSI * static_cast<double>(repeats);
  return inverse_iteration(ShiftedHessenberg(h, end, shift, eps), 0.01 / (EPSI * static_cast<double>(n)));
}

}  // namespace

EigenResult eigen1(Matrix a) {
  const Index n = a.rows();
  EigenResult result{.system = Eigensystem(n)};
  const Array<double> factors = scale(a);
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j < n; ++j) a(i, j) *= factors[i] / factors[j];
  }
  const double norm = dnrm2(a.values());
  if (!std::isfinite(norm)) return {.system = Eigensystem(n), .code = EigenCode::incomplete};
  if (norm == 0 || n == 1) {
    result.system.values[0] = a(0, 0);
    result.system.vectors = Grid<Complex>::identity(n);
    return result;
  }

  for (double& element : a.values()) element /= norm;
  const HessenbergForm form = orthes(std::move(a), 0, n - 1);
  const double eps = EPSI * dnrm2(form.h.values());
  const Index missing = hesqr(form.h, eps, result.system.values);
  if (missing > 0) result.code = EigenCode::incomplete;

  for (Index k = missing; k < n; ++k) {
    if (result.system.values[k].imag() < 0) continue;
    const Iterate iterate = hessenberg_vector(form.h, result.system.values, k, eps);
    Array<Complex> vector = complex_product(form.z, iterate.x);
    for (Index i = 0; i < n; ++i) vector[i] /= factors[i];
    if (!result.system.set_vector(k, std::move(vector)) || !iterate.accepted) {
      result.code = EigenCode::incomplete;
    }
  }
  result.system.scale_values(norm);
  return result;
}

}  // namespace zub
