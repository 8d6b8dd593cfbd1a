#include "numeric/linalg/lsei.h"

#include <cmath>

#include "base/constants.h"
#include "numeric/linalg/least_distance.h"
#include "numeric/linalg/least_squares.h"
#include "numeric/linalg/products.h"
#include "numeric/linalg/row_condenser.h"
#include "numeric/linalg/triangular.h"
#include "numeric/linalg/vectors.h"

namespace zub {
namespace {

/// The relative tolerance of all decisions on rank and compatibility.
constexpr double tau = EPSI1;

/// The factors that give the columns of coefficients unit length; 1 for a zero column.
Array<double> column_scales(const LseiSystem& system) {
  Array<double> squares(system.n());
  for (Index i = 0; i < system.w.rows(); ++i) {
    const std::span<const double> row = system.w.row(i);
    for (Index j = 0; j < system.n(); ++j) squares[j] += row[j] * row[j];
  }
  Array<double> scales(system.n());
  for (Index j = 0; j < system.n(); ++j) {
    const double length = std::isnormal(squares[j]) ? std::sqrt(squares[j]) : dnrm2(system.w.column(j));
    scales[j] = length >= DBLMIN ? 1 / length : 1;
  }
  return scales;
}

/// The scaled unknowns, reflected so that the equalities fix the leading `rank()` of them and leave the
/// others free.
class Elimination {
 public:
  explicit Elimination(const LseiSystem& system) : scales_(column_scales(system)), rows_(system.me, n() + 1) {
    for (Index i = 0; i < system.me; ++i) scale(system.w.row(i), rows_.row(i));
    double enorm = 0;
    for (Index j = 0; j < n(); ++j) enorm = std::max(enorm, dasum(rows_.column(j)));
    const double fnorm = dasum(rows_.column(n()));

    triangularise();
    const double reached = solve_for_fixed();
    contradictory_ = rnorme_ > tau * (enorm * reached + fnorm);
  }

  Index rank() const { return std::ssize(reflections_); }
  Index free_count() const { return n() - rank(); }
  double rnorme() const { return rnorme_; }
  bool contradictory() const { return contradictory_; }

  /// Writes a row of the system into `work` in the new unknowns, with the share of the fixed ones taken off
  /// its right-hand side. Returns the part that is left: the free coefficients and the right-hand side.
  std::span<double> reduce(std::span<const double> row, std::span<double> work) const {
    scale(row, work);
    if (rank() == 0) return work;
    for (Index i = 0; i < rank(); ++i) reflections_[i].apply(coefficients(i), work);
    work.back() -= ddot(fixed_, work);
    const std::span<double> free = work.subspan(rank(), free_count());
    if (twonrm(free) <= tau * twonrm(work.first(rank()))) dclear(free);
    return work.subspan(rank());
  }

  /// The size of what `reduce` took off the right-hand side in `work`, as a measure of its rounding error.
  double fixed_share(std::span<const double> work) const { return dasum(fixed_) * dasum(work.first(n())); }

  /// The caller's unknowns for given values of the free ones.
  Array<double> solution(std::span<const double> free) const { return restore(fixed_, free); }

  /// The covariance matrix of the caller's unknowns for that of the free ones.
  Matrix covariance(const Matrix& of_free) const {
    Matrix result = restore_rows(restore_rows(of_free).transposed());
    mirror_lower_triangle(result);
    return result;
  }

 private:
  Index n() const { return std::ssize(scales_); }
  std::span<const double> coefficients(Index i) const { return rows_.row(i).first(n()); }

  void scale(std::span<const double> row, std::span<double> scaled) const {
    for (Index j = 0; j < n(); ++j) scaled[j] = row[j] * scales_[j];
    scaled.back() = row.back();
  }

  /// The share of the length of row `i` that lies outside the span of the finished rows.
  double independence(Index i) const {
    const double outside = dnrm2(coefficients(i).subspan(rank()));
    return outside == 0 ? 0 : outside / dnrm2(coefficients(i));
  }

  /// Makes the equalities lower triangular by reflections from the right, the most independent row first.
  void triangularise() {
    for (Index i = 0; i < std::min(rows_.rows(), n()); ++i) {
      Index best = i;
      for (Index k = i + 1; k < rows_.rows(); ++k) {
        if (independence(k) > independence(best)) best = k;
      }
      if (independence(best) <= tau) return;
      dswap(rows_.row(i), rows_.row(best));
      reflections_.push_back(lhh12(rows_.row(i).first(n()), i, i + 1));
      for (Index k = i + 1; k < rows_.rows(); ++k) reflections_[i].apply(coefficients(i), rows_.row(k));
    }
  }

  /// Folds the dependent rows into the triangle and solves it. Returns the 1-norm of its right-hand side.
  double solve_for_fixed() {
    Matrix columns = rows_.transposed();
    const std::span<double> rhs = columns.row(n());
    for (Index k = rank() - 1; k >= 0; --k) {
      const Reflection reflection = lhh12(columns.row(k), k, rank());
      for (Index j = 0; j < k; ++j) reflection.apply(columns.row(k), columns.row(j));
      reflection.apply(columns.row(k), rhs);
    }
    rnorme_ = dnrm2(rhs.subspan(rank()));
    fixed_.assign(rhs.begin(), rhs.begin() + rank());
    dtrsl(columns, Triangle::upper, fixed_, Transpose::yes);
    return dasum(rhs.first(rank()));
  }

  Array<double> restore(std::span<const double> fixed, std::span<const double> free) const {
    Array<double> x(n());
    dcopy(fixed, x);
    dcopy(free, std::span(x).subspan(rank()));
    for (Index i = rank() - 1; i >= 0; --i) reflections_[i].apply(coefficients(i), x);
    for (Index j = 0; j < n(); ++j) x[j] *= scales_[j];
    return x;
  }

  Matrix restore_rows(const Matrix& directions) const {
    Matrix result(directions.rows(), n());
    for (Index i = 0; i < result.rows(); ++i) dcopy(restore({}, directions.row(i)), result.row(i));
    return result;
  }

  Array<double> scales_;
  Matrix rows_;  ///< the equalities; right of the diagonal the vectors of `reflections_`
  Array<Reflection> reflections_;
  Array<double> fixed_;
  double rnorme_ = 0;
  bool contradictory_ = false;
};

/// The least-squares rows in the free unknowns.
struct ReducedProblem {
  CompleteOrthogonalFactors factors;
  Array<double> rhs;
};

ReducedProblem reduce_least_squares(const LseiSystem& system, const Elimination& elimination) {
  const Index n = elimination.free_count();
  RowCondenser condenser(system.ma(), n + 1);
  Array<double> column_sums(n);
  Array<double> work(system.w.cols());
  for (Index i = 0; i < system.ma(); ++i) {
    const std::span<const double> row = elimination.reduce(system.w.row(system.me + i), work);
    for (Index j = 0; j < n; ++j) column_sums[j] += std::abs(row[j]);
    condenser.add(row);
  }

  const Matrix all = condenser.columns();
  Matrix columns(n, all.cols());
  dcopy(all.values().first(columns.size()), columns.values());
  return {
      .factors = {qr_of_columns(std::move(columns), ColumnPivoting::by_norm), tau * max_norm(column_sums)},
      .rhs = Array<double>(all.row(n).begin(), all.row(n).end())};
}

/// The inequalities in the free unknowns. Nothing when the equalities alone violate one.
std::optional<Matrix> reduce_inequalities(const LseiSystem& system, const Elimination& elimination) {
  Matrix reduced(system.mg, elimination.free_count() + 1);
  Array<double> work(system.w.cols());
  for (Index i = 0; i < system.mg; ++i) {
    const std::span<double> row = elimination.reduce(system.w.row(system.me + system.ma() + i), work);
    const double size = elimination.fixed_share(work) + std::abs(row.back());
    if (std::abs(row.back()) <= EPSI2 * size) row.back() = 0;
    if (max_norm(row.first(elimination.free_count())) != 0) {
      dcopy(row, reduced.row(i));
    } else if (row.back() > tau * size) {
      return std::nullopt;
    }
  }
  return reduced;
}

/// h - g'x for the row [g h]: by so much x misses the inequality. A mere rounding error counts as 0.
double shortfall(std::span<const double> row, std::span<const double> x) {
  const double difference = row.back() - ddot(x, row);
  return std::abs(difference) <= EPSI2 * dnrm2(row.first(x.size())) * dnrm2(x) ? 0 : difference;
}

/// The inequalities for a step away from `x`, in the standard coordinates of `factors`.
Matrix step_inequalities(const CompleteOrthogonalFactors& factors, const Matrix& inequalities,
                         std::span<const double> x) {
  Matrix result(inequalities.rows(), inequalities.cols());
  for (Index i = 0; i < result.rows(); ++i) {
    dcopy(factors.standard_form(inequalities.row(i).first(x.size())), result.row(i));
    result.row(i).back() = shortfall(inequalities.row(i), x);
  }
  return result;
}

/// The way back from the standard coordinates magnifies errors by the condition number of the least-squares
/// rows. One step of iterative refinement puts `x` onto the `binding` inequalities again.
void refine(const CompleteOrthogonalFactors& factors, const Matrix& inequalities,
            std::span<const Index> binding, std::span<double> x) {
  const Matrix rows = step_inequalities(factors, inequalities, x);
  Matrix forms(std::ssize(binding), std::ssize(x));
  Array<double> misses(binding.size());
  for (Index k = 0; k < forms.rows(); ++k) {
    const std::span<const double> form = rows.row(binding[k]).first(x.size());
    const double length = dnrm2(form);
    daxpy(1 / length, form, forms.row(k));
    misses[k] = rows.row(binding[k]).back() / length;
  }
  daxpy(1, factors.from_standard_coordinates(lhhfti(forms, tau).solve(misses).x), x);
}

/// Moves the unconstrained `fit` into the region G x >= h, given as rows [G h], at the least cost.
LseiCode lsi(const CompleteOrthogonalFactors& factors, const Matrix& inequalities, LeastSquaresFit& fit) {
  if (inequalities.empty()) return LseiCode::solved;
  const LeastDistance step = lpdp(step_inequalities(factors, inequalities, fit.x), factors.rank());
  if (step.code != LseiCode::solved) return step.code;
  daxpy(1, factors.from_standard_coordinates(step.x), fit.x);
  refine(factors, inequalities, step.binding, fit.x);
  fit.rnorm = std::hypot(fit.rnorm, step.wnorm);
  return LseiCode::solved;
}

}  // namespace

LseiSolution lsei(const LseiSystem& system, LseiCovariance covariance) {
  const Elimination elimination(system);
  const ReducedProblem problem = reduce_least_squares(system, elimination);
  LeastSquaresFit fit = problem.factors.solve(problem.rhs);
  LseiSolution result{
      .rnorme = elimination.rnorme(), .kranke = elimination.rank(), .kranka = problem.factors.rank()};

  if (covariance == LseiCovariance::yes) {
    const Index freedom = system.ma() - system.weightless - result.kranka;
    result.covariance = elimination.covariance(problem.factors.unscaled_covariance());
    if (freedom > 0) dscal(fit.rnorm * fit.rnorm / static_cast<double>(freedom), result.covariance.values());
  }

  if (const std::optional<Matrix> inequalities = reduce_inequalities(system, elimination)) {
    result.code = lsi(problem.factors, *inequalities, fit);
    if (result.code == LseiCode::solved && elimination.contradictory()) {
      result.code = LseiCode::contradictory_equalities;
    }
  } else {
    const bool both = elimination.contradictory() && elimination.free_count() == 0;
    result.code = both ? LseiCode::contradictory_and_incompatible : LseiCode::incompatible_inequalities;
  }
  result.x = elimination.solution(fit.x);
  result.rnorml = fit.rnorm;
  return result;
}

}  // namespace zub
