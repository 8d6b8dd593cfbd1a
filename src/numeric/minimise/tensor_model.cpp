#include "numeric/minimise/tensor_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/linalg/products.h"
#include "numeric/linalg/vectors.h"
#include "numeric/minimise/modified_cholesky.h"
#include "numeric/minimise/points.h"

namespace zub {
namespace {

using namespace points;

/// The Householder reflection Z that turns a vector onto the last axis. It is its own inverse.
class Householder {
 public:
  explicit Householder(const Point& S) : u_(S) {
    u_.back() += S.back() < 0 ? -dnrm2(S) : dnrm2(S);
    kappa_ = ddot(u_, u_) / 2;
  }

  Point operator()(std::span<const double> w) const { return moved(w, -ddot(u_, w) / kappa_, u_); }

  /// Z H Z.
  Matrix zhz(Matrix H) const {
    const Point v = scaled(1 / kappa_, matrix_product(H, u_));
    const double phi = ddot(u_, v) / kappa_;
    for (Index i = 0; i < H.rows(); ++i) {
      for (Index j = 0; j < H.cols(); ++j) H(i, j) += u_[i] * u_[j] * phi - (u_[i] * v[j] + u_[j] * v[i]);
    }
    return H;
  }

 private:
  Point u_;
  double kappa_;
};

/// The leading n x n block of a matrix, filled up with zeros if it is smaller.
Matrix leading_block(const Matrix& matrix, Index n) {
  Matrix block(n, n);
  const Index common = std::min(n, matrix.rows());
  for (Index i = 0; i < common; ++i) std::ranges::copy(matrix.row(i).first(common), block.row(i).begin());
  return block;
}

/// The minimum of a polynomial with the derivative b t^2 + c t + d, unless a maximum lies between it and 0.
std::optional<double> minimum_of_cubic(double b, double c, double d) {
  if (b == 0) return c > 0 ? std::optional(-d / c) : std::nullopt;
  const double discriminant = c * c - 4 * b * d;
  if (discriminant < 0) return std::nullopt;
  const double maximum = (-c - std::sqrt(discriminant)) / (2 * b);
  if (b > 0 ? maximum > 0 : maximum < 0) return std::nullopt;
  return (-c + std::sqrt(discriminant)) / (2 * b);
}

/// The tensor step. `L` is the factor of the Hessian across S.
std::optional<Point> tensor_step(const TensorModel& model, const Householder& Z, const Matrix& L) {
  const auto solvew = [&](const Point& w) {
    return forslv(L, std::span<const double>(Z(w)).first(L.rows()));
  };
  const Point w1 = solvew(model.shat);
  const Point w2 = solvew(model.Hs);
  const Point w3 = solvew(model.g);

  // For a step t S, the best step across S is -L'^-1 (w3 + t w2 + t^2 w1 / 2), which leaves a quartic in t.
  const auto t = sigma({.a = model.beta / 6 - ddot(w1, w1) / 2,
                        .b = model.alpha / 2 - 1.5 * ddot(w1, w2),
                        .c = ddot(model.Hs, model.S) - ddot(w2, w2) - ddot(w1, w3),
                        .d = ddot(model.g, model.S) - ddot(w2, w3)});
  if (!t) return std::nullopt;
  Point across = bakslv(L, moved(moved(w3, *t, w2), *t * *t / 2, w1));
  across.push_back(0);
  Point dstar = difference(scaled(*t, model.S), Z(across));
  if (!std::isfinite(dnrm2(dstar))) return std::nullopt;
  return dstar;
}

/// The factor of `ZHZ`: that of its leading block, `L`, completed by a last row if that has a positive pivot.
std::optional<Matrix> completed_factor(const Matrix& ZHZ, const Matrix& L) {
  const Index last = L.rows();
  const Point row = forslv(L, ZHZ.row(last).first(last));
  const double pivot = ZHZ(last, last) - ddot(row, row);
  if (last == 0 || !(pivot > 0)) return choldr(ZHZ);
  Matrix factor = leading_block(L, last + 1);
  std::ranges::copy(row, factor.row(last).begin());
  factor(last, last) = std::sqrt(pivot);
  return factor;
}

}  // namespace

TensorModel mkmdl(const Evaluation& here, const Evaluation& previous, Array<double> S) {
  TensorModel model{.g = here.gradient, .H = here.hessian.full()};
  model.Hs = matrix_product(model.H, S);
  const double gs = ddot(here.gradient, S);
  const double sHs = ddot(S, model.Hs);

  // What the quadratic model misses at the previous iterate, in value and in slope along S.
  const double r = previous.value - here.value - gs - sHs / 2;
  const double q = ddot(previous.gradient, S) - gs - sHs;
  model.alpha = 24 * r - 6 * q;
  model.beta = 24 * q - 72 * r;

  const Point gradient_residual = difference(difference(previous.gradient, here.gradient), model.Hs);
  model.shat = scaled(2, moved(gradient_residual, -model.beta / (6 * ddot(S, S)), S));
  model.S = std::move(S);
  return model;
}

ModelMinima slvmdl(const TensorModel& model) {
  const Householder Z(model.S);
  const Matrix ZHZ = Z.zhz(model.H);
  const auto across = choldr(leading_block(ZHZ, ZHZ.rows() - 1));
  if (!across) return {};

  ModelMinima steps{.tensor = tensor_step(model, Z, *across)};
  if (const auto L = completed_factor(ZHZ, *across)) steps.newton = Z(newton_step(*L, Z(model.g)));
  return steps;
}

std::array<double, 3> roots(const CubicPolynomial& cubic) {
  const double m = cubic.b / cubic.a;
  const double h = cubic.c / cubic.a;
  const double k = cubic.d / cubic.a;
  const double Q = (3 * h - m * m) / 9;
  const double R = (9 * m * h - 27 * k - 2 * m * m * m) / 54;
  const double D = Q * Q * Q + R * R;
  if (D > 0 || Q == 0) {
    const double root = std::cbrt(R + std::sqrt(D)) + std::cbrt(R - std::sqrt(D)) - m / 3;
    return {root, root, root};
  }

  const double theta = std::acos(std::clamp(R / std::sqrt(-Q * Q * Q), -1.0, 1.0));
  const auto root = [&](int turns) {
    return 2 * std::sqrt(-Q) * std::cos((theta + 2 * std::numbers::pi * turns) / 3) - m / 3;
  };
  return {root(1), root(2), root(0)};
}

std::optional<double> sigma(const CubicPolynomial& derivative) {
  if (derivative.a == 0) return minimum_of_cubic(derivative.b, derivative.c, derivative.d);
  const auto [low, middle, high] = roots(derivative);
  if (derivative.a > 0) return middle >= 0 ? low : high;
  if (low > 0) return low;
  return high < 0 ? high : middle;
}

}  // namespace zub
