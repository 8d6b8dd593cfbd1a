#include "numeric/minimise/modified_cholesky.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "numeric/linalg/cholesky.h"
#include "numeric/linalg/triangular.h"
#include "numeric/linalg/vectors.h"
#include "numeric/minimise/points.h"

namespace zub {
namespace {

/// How small a pivot may be relative to the largest diagonal element.
const double tau = std::cbrt(EPSI);

/// The elimination of Schnabel and Eskow. Only its perturbations are of interest, so it keeps just the block
/// of rows and columns from `next_` on that is still to be factored, with both triangles.
class PerturbedElimination {
 public:
  explicit PerturbedElimination(Matrix H) : H_(std::move(H)), n_(H_.rows()) {
    for (Index i = 0; i < n_; ++i) gamma_ = std::max(gamma_, std::abs(H_(i, i)));
    if (gamma_ == 0) gamma_ = 1;
  }

  double largest_perturbation() {
    if (n_ == 0) return 0;
    if (n_ == 1) return std::max(0.0, tau * gamma_ - H_(0, 0));
    if (eliminate_while_safe()) return 0;
    return fin2x2(eliminate_with_perturbations());
  }

 private:
  /// Phase one: ordinary steps on the largest diagonal elements. True when they finish the matrix.
  bool eliminate_while_safe() {
    for (Index i = 0; i < n_; ++i) {
      if (H_(i, i) < 0) return false;
    }
    while (next_ < n_ - 1) {
      Index largest = next_;
      for (Index i = next_; i < n_; ++i) {
        if (H_(i, i) > H_(largest, largest)) largest = i;
      }
      make_pivot(largest);

      const double pivot = H_(next_, next_);
      if (pivot <= 0) return false;
      for (Index i = next_ + 1; i < n_; ++i) {
        if (H_(i, i) - H_(next_, i) * H_(next_, i) / pivot < tau * gamma_) return false;
      }
      eliminate();
    }
    return true;
  }

  /// Phase two, up to the last two rows: each pivot is raised to dominate its row. Gives the largest rise.
  double eliminate_with_perturbations() {
    Array<double> deficits = gersch();
    double delta = 0;
    while (next_ < n_ - 2) {
      const Index best = std::min_element(deficits.begin() + next_, deficits.end()) - deficits.begin();
      std::swap(deficits[next_], deficits[best]);
      make_pivot(best);

      double& pivot = H_(next_, next_);
      const double norm = dasum(H_.row(next_).subspan(next_ + 1));
      delta = std::max(delta, std::max(norm, tau * gamma_) - pivot);
      pivot += delta;
      for (Index i = next_ + 1; i < n_; ++i) deficits[i] += std::abs(H_(next_, i)) * (norm / pivot - 1);
      eliminate();
    }
    return delta;
  }

  /// The negated Gerschgorin lower bounds of the remaining rows.
  Array<double> gersch() const {
    Array<double> deficits(n_);
    for (Index i = next_; i < n_; ++i) {
      for (Index j = next_; j < n_; ++j) deficits[i] += j == i ? -H_(i, i) : std::abs(H_(i, j));
    }
    return deficits;
  }

  /// The perturbation of the last 2 x 2 block, from its eigenvalues; not less than `delta`.
  double fin2x2(double delta) const {
    const double a = H_(n_ - 2, n_ - 2);
    const double c = H_(n_ - 1, n_ - 1);
    const double spread = std::hypot(a - c, 2 * H_(n_ - 1, n_ - 2));
    const double lowest = (a + c - spread) / 2;
    return std::max(delta, tau * std::max(spread / (1 - tau), gamma_) - lowest);
  }

  void make_pivot(Index k) {
    for (Index j = next_; j < n_; ++j) std::swap(H_(next_, j), H_(k, j));
    for (Index i = next_; i < n_; ++i) std::swap(H_(i, next_), H_(i, k));
  }

  void eliminate() {
    const Index k = next_++;
    for (Index i = next_; i < n_; ++i) {
      daxpy(-H_(k, i) / H_(k, k), H_.row(k).subspan(next_), H_.row(i).subspan(next_));
    }
  }

  Matrix H_;
  Index n_;
  Index next_ = 0;
  double gamma_ = 0;  ///< the scale of the matrix: its largest diagonal element in magnitude
};

}  // namespace

double modchl(Matrix H) { return PerturbedElimination(std::move(H)).largest_perturbation(); }

std::optional<Matrix> choldr(Matrix H) {
  const double ADDMAX = modchl(H);
  for (Index i = 0; i < H.rows(); ++i) H(i, i) += ADDMAX;
  if (dpofa(H) != 0) return std::nullopt;
  return H.transposed();
}

Array<double> forslv(const Matrix& L, std::span<const double> b) {
  Array<double> x(b.begin(), b.end());
  dtrsl(L, Triangle::lower, x);
  return x;
}

Array<double> bakslv(const Matrix& L, std::span<const double> b) {
  Array<double> x(b.begin(), b.end());
  dtrsl(L, Triangle::lower, x, Transpose::yes);
  return x;
}

Array<double> newton_step(const Matrix& L, std::span<const double> gradient) {
  return bakslv(L, forslv(L, points::scaled(-1, gradient)));
}

}  // namespace zub
