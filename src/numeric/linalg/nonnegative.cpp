#include "numeric/linalg/nonnegative.h"

#include <cmath>

#include "base/constants.h"
#include "numeric/linalg/least_squares.h"
#include "numeric/linalg/modified_givens.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

constexpr double tau = EPSI1;                 ///< the relative tolerance of ranks and of the blow-up test
constexpr double lambda = 1 / (1e-4 * EPSI);  ///< by so much an equality outweighs the largest column
constexpr Index iterations_per_unknown = 3;

/// The weighted system, kept triangular in the columns of the solution set by rotations of its rows. The
/// rows below the triangle hold the residuals.
class WeightedSystem {
 public:
  WeightedSystem(const Matrix& w, Index me);

  Index n() const { return w_.cols() - 1; }

  /// The unknowns that are solved for, in the order of the triangle. All others are 0.
  const Array<Index>& solution_set() const { return set_; }

  /// How much of column `j` the solution set does not explain, relative to the column's size. It is huge
  /// when the column can meet a further equality.
  double independence(Index j) const;

  /// For each unknown, the rate at which the weighted squared residual falls as it grows.
  Array<double> dual() const;

  /// Adds unknown `j` to the solution set, and returns the value that it takes there.
  double enter(Index j);

  /// Takes the unknown at `position` out of the solution set.
  void leave(Index position);

  /// The least-squares values of the solution set, in its order.
  Array<double> solve() const;

  /// Whether the value `z` of unknown `j` could only be made up for by massive cancellation.
  bool blows_up(Index j, double z) const { return tau * z * column_sizes_[j] >= column_sizes_[n()]; }

  /// Whether the value `z` of unknown `j` stands for a 0 that the finite weight of the equalities just
  /// missed.
  bool vanishes(Index j, double z) const {
    return std::abs(z) * column_sizes_[j] < EPSI * EPSI * column_sizes_[n()];
  }

  /// Replaces the first `l` elements of `x` by the shortest vector that gives the same first `rank` rows.
  void shorten(std::span<double> x, Index l, Index rank) const;

 private:
  struct RowWeight {
    double d = 1;  ///< the squared weight
    bool equality = false;
  };

  Index size() const { return std::ssize(set_); }
  void clear_noise(Index i, Index j);
  void eliminate(Index pivot_row, Index row, Index j);
  void clear_residual_noise();

  Matrix w_;
  Array<RowWeight> weights_;
  Array<double> column_sizes_;    ///< the sum of magnitudes in each column, the right-hand side included
  Array<double> equality_noise_;  ///< per column: a smaller weighted element of an equality is rounding noise
  Array<Index> set_;
};

WeightedSystem::WeightedSystem(const Matrix& w, Index me)
    : w_(w), weights_(w.rows()), column_sizes_(w.cols()), equality_noise_(n()) {
  // Neither a common factor nor the length of an equality changes the solution.
  scale_to_unit_range(w_.values().subspan(me * w.cols()));
  for (Index i = 0; i < me; ++i) {
    const double length = dnrm2(w_.row(i).first(n()));
    dscal(length == 0 ? 0 : 1 / length, w_.row(i));
  }
  for (Index j = 0; j <= n(); ++j) column_sizes_[j] = dasum(w_.column(j));

  const double weight = lambda * std::max(1.0, max_norm(std::span(column_sizes_).first(n())));
  for (Index i = 0; i < me; ++i) {
    weights_[i] = {.d = weight * weight, .equality = true};
    for (Index j = 0; j < n(); ++j) equality_noise_[j] += tau * weight * std::abs(w_(i, j));
  }
}

double WeightedSystem::independence(Index j) const {
  double squares = 0;
  for (Index i = size(); i < w_.rows(); ++i) squares += weights_[i].d * w_(i, j) * w_(i, j);
  return squares == 0 ? 0 : std::sqrt(squares) / column_sizes_[j];
}

Array<double> WeightedSystem::dual() const {
  Array<double> rates(n());
  for (Index i = size(); i < w_.rows(); ++i) daxpy(weights_[i].d * w_(i, n()), w_.row(i).first(n()), rates);
  return rates;
}

double WeightedSystem::enter(Index j) {
  const Index top = size();
  for (Index i = top + 1; i < w_.rows(); ++i) eliminate(top, i, j);
  set_.push_back(j);
  clear_residual_noise();
  return w_(top, n()) / w_(top, j);
}

void WeightedSystem::leave(Index position) {
  set_.erase(set_.begin() + position);
  for (Index i = position; i < size(); ++i) eliminate(i, i + 1, set_[i]);
  clear_residual_noise();
}

Array<double> WeightedSystem::solve() const {
  Array<double> z(size());
  for (Index i = size() - 1; i >= 0; --i) {
    double rest = w_(i, n());
    for (Index k = i + 1; k < size(); ++k) rest -= w_(i, set_[k]) * z[k];
    z[i] = rest / w_(i, set_[i]);
  }
  return z;
}

void WeightedSystem::shorten(std::span<double> x, Index l, Index rank) const {
  Matrix rows(rank, l);
  Array<double> rhs(rank);
  for (Index i = 0; i < rank; ++i) {
    dcopy(w_.row(i).first(l), rows.row(i));
    dscal(1 / dnrm2(rows.row(i)), rows.row(i));
    rhs[i] = ddot(rows.row(i), x);
  }
  dcopy(lhhfti(rows, 0).solve(rhs).x, x);
}

/// What cancellation leaves of an element of an equality would, with its weight, swamp the other rows.
void WeightedSystem::clear_noise(Index i, Index j) {
  const bool significant = std::sqrt(weights_[i].d) * std::abs(w_(i, j)) > equality_noise_[j];
  if (weights_[i].equality && (!significant || equality_noise_[j] == 0)) w_(i, j) = 0;
}

void WeightedSystem::clear_residual_noise() {
  for (Index i = size(); i < w_.rows(); ++i) {
    for (Index j = 0; weights_[i].equality && j < n(); ++j) clear_noise(i, j);
  }
}

/// Zeroes element (row, j) against the pivot row.
void WeightedSystem::eliminate(Index pivot_row, Index row, Index j) {
  clear_noise(pivot_row, j);
  clear_noise(row, j);
  if (w_(row, j) == 0) return;

  RowWeight& upper = weights_[pivot_row];
  RowWeight& lower = weights_[row];
  if (w_(pivot_row, j) == 0 || lower.equality) std::swap(upper.equality, lower.equality);
  srotm(w_.row(pivot_row), w_.row(row), srotmg(upper.d, lower.d, w_(pivot_row, j), w_(row, j)));
  w_(row, j) = 0;
}

/// Brings the first `l` unknowns, which are free, into the solution set, as far as they are independent.
void wnlit(WeightedSystem& system, Index l) {
  Array<double> independence(l);
  while (l > 0) {
    for (Index j = 0; j < l; ++j) independence[j] = system.independence(j);
    const Index best = idamax(independence);
    if (!(independence[best] > tau)) return;
    system.enter(best);
  }
}

/// Adds the unknown from `l` on that promises most and takes a sound positive value. False when there is
/// none.
bool add_best_unknown(WeightedSystem& system, Index l) {
  Array<double> dual = system.dual();
  while (l < system.n()) {
    const Index j = std::max_element(dual.begin() + l, dual.end()) - dual.begin();
    if (!(dual[j] > 0)) break;
    dual[j] = 0;
    if (!(system.independence(j) > EPSI2)) continue;
    const double z = system.enter(j);
    if (z > 0 && !system.blows_up(j, z)) return true;
    system.leave(std::ssize(system.solution_set()) - 1);
  }
  return false;
}

/// Moves `x` toward the least-squares values of the solution set. When a constrained unknown (those from
/// position `free` on) reaches 0 on the way, it leaves the set, and the result is false.
bool step_toward_solution(WeightedSystem& system, Index free, std::span<double> x) {
  const Array<Index>& set = system.solution_set();
  const Array<double> z = system.solve();
  double fraction = 2;
  Index blocking = -1;
  for (Index k = free; k < std::ssize(set); ++k) {
    if (z[k] > 0) continue;
    const double reach = x[set[k]] == 0 ? 0 : x[set[k]] / (x[set[k]] - z[k]);
    if (reach < fraction) {
      fraction = reach;
      blocking = k;
    }
  }
  for (Index k = 0; k < std::ssize(set); ++k) {
    double& value = x[set[k]];
    value = blocking < 0 ? z[k] : value + fraction * (z[k] - value);
    if (k >= free && (k == blocking || value < 0)) value = 0;
  }
  if (blocking >= 0) system.leave(blocking);
  return blocking < 0;
}

/// The active-set iteration, after `wnlit`.
LseiCode wnlsm(WeightedSystem& system, Index l, std::span<double> x) {
  const Index free = std::ssize(system.solution_set());
  Index steps_back = 0;
  do {
    while (!step_toward_solution(system, free, x)) {
      if (++steps_back > iterations_per_unknown * (system.n() - l)) return LseiCode::iteration_limit;
    }
  } while (add_best_unknown(system, l));
  if (0 < free && free < l) system.shorten(x, l, free);
  for (Index j = 0; j < system.n(); ++j) {
    if (system.vanishes(j, x[j])) x[j] = 0;
  }
  return LseiCode::solved;
}

}  // namespace

NonnegativeSolution wnnls(const Matrix& w, Index me, Index l) {
  WeightedSystem system(w, me);
  NonnegativeSolution result{.x = Array<double>(system.n())};
  wnlit(system, l);
  result.code = wnlsm(system, l, result.x);

  Array<double> residuals(w.rows());
  for (Index i = 0; i < w.rows(); ++i) residuals[i] = w.row(i).back() - ddot(result.x, w.row(i));
  result.rnorm = dnrm2(residuals);
  if (std::isnan(result.rnorm)) {
    result.code = LseiCode::iteration_limit;  // no iteration can settle on such data
  }
  return result;
}

bool meets_equalities(const Matrix& w, Index me, std::span<const double> x) {
  for (Index i = 0; i < me; ++i) {
    const std::span<const double> row = w.row(i);
    const double size = dnrm2(row.first(x.size())) * dnrm2(x) + std::abs(row.back());
    if (!(std::abs(row.back() - ddot(x, row)) <= EPSI1 * size)) return false;
  }
  return true;
}

}  // namespace zub
